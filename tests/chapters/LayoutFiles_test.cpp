// The installation's layout file "strres.ini" and defaults file
// "autoexec.ini" as the program folder holds them, against the chapter tables.

#include "core/ChapterTables.h"
#include "platform/format/FormatSettings.h"
#include "platform/format/NumberText.h"
#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

using namespace chapters;

namespace {

// Both files are read from the built program folder, not from the sources.
const QString kLayoutFile = QStringLiteral(KERBO_PROGRAM_DIR "/DB/strres.ini");
const QString kDefaultsFile = QStringLiteral(KERBO_PROGRAM_DIR "/DB/autoexec.ini");

// Each chapter's keys live in its own section; for example, chapter 3 reads from "TAB3".
QString section(const Chapter& c)
{
    return QStringLiteral("TAB%1").arg(c.number);
}

// Number edits take a typed value; every other selector draws its items from the layout file.
bool isList(const ChapterEntry& e)
{
    return e.kind == EntryKind::Selector && e.selector != SelectorKind::NumberEdit;
}

// Items and keys of a list selector as the program loads them.
std::vector<std::pair<QString, QString>> listOf(const ini::IniFile& file, const Chapter& c, const QString& control)
{
    std::vector<std::pair<QString, QString>> items;
    // Slots 1 to 100 are scanned and empty texts are skipped, so the numbering may have gaps, and
    // items past slot 100 are never read. For control Tab2_Sel1, slot 3 is read from "Tab2_Sel1:3"
    // with its key at "Tab2_Sel1:K3"; a missing key stays an empty string.
    for (int j = 1; j <= 100; ++j) {
        const QString text = file.readString(section(c), control + QStringLiteral(":%1").arg(j), {});
        if (!text.isEmpty())
            items.emplace_back(text, file.readString(section(c), control + QStringLiteral(":K%1").arg(j), {}));
    }
    return items;
}

// Keys are number texts with a decimal comma, as the selectors convert them.
double keyValue(const QString& key)
{
    // The global separator is switched to a comma only for this conversion and then restored, so
    // "1,3" parses to 1.3 without affecting other tests. A text that does not parse records a
    // failure and returns -1, which lies outside every range checked below.
    const format::Settings saved = format::settings();
    format::settings().decimalSeparator = u',';
    const std::optional<double> value = format::strToFloat(key);
    format::settings() = saved;
    EXPECT_TRUE(value.has_value()) << key.toStdString();
    return value.value_or(-1);
}

class LayoutFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp stops the test body, although both IniFile members have already been
        // constructed by then.
        ASSERT_TRUE(QFile::exists(kLayoutFile));
        ASSERT_TRUE(QFile::exists(kDefaultsFile));
    }
    ini::IniFile layout{kLayoutFile};
    ini::IniFile defaults{kDefaultsFile};
};

TEST_F(LayoutFiles, EveryBasisLineAndRowHasACaptionAndEveryKeyAControl)
{
    // For example, "Tab4_Sel2:K5" captures 4, "Sel", 2 and 5, while "Tab4_txt3" has no slot part.
    // Only one digit is allowed for the chapter.
    static const QRegularExpression keyForm(QStringLiteral("^Tab(\\d)_(txt|Ch|Sel)(\\d+)(?::K?(\\d+))?$"));
    for (const Chapter& c : chapterTables()) {
        SCOPED_TRACE(c.number);
        for (int k = 1; k <= c.rowCount; ++k) {
            for (const QString& key : {basisLineName(c.number, k), rowName(c.number, k)}) {
                // The "---" fallback tells a missing key apart from an empty value, and both are
                // rejected.
                const QString text = layout.readString(section(c), key, QStringLiteral("---"));
                EXPECT_NE(text, QStringLiteral("---")) << key.toStdString();
                EXPECT_FALSE(text.isEmpty()) << key.toStdString();
            }
        }
        QStringList lists;
        for (const ChapterEntry& e : c.entries)
            if (isList(e))
                lists << e.control;
        for (const QString& key : layout.readSection(section(c))) {
            const auto m = keyForm.match(key);
            ASSERT_TRUE(m.hasMatch()) << key.toStdString();
            EXPECT_EQ(m.captured(1).toInt(), c.number) << key.toStdString();
            // For Sel keys the third capture is the selector number, which must name a list
            // control of this chapter. For txt and Ch keys it is a row number, which must not
            // exceed rowCount.
            if (m.captured(2) == QLatin1String("Sel")) {
                EXPECT_TRUE(lists.contains(QStringLiteral("Tab%1_Sel%2").arg(c.number).arg(m.captured(3))))
                    << key.toStdString();
            } else {
                EXPECT_LE(m.captured(3).toInt(), c.rowCount) << key.toStdString();
            }
        }
    }
}

TEST_F(LayoutFiles, EveryListSelectorHasItemsWithNumericKeys)
{
    for (const Chapter& c : chapterTables()) {
        for (const ChapterEntry& e : c.entries) {
            if (!isList(e))
                continue;
            SCOPED_TRACE(e.control.toStdString());
            const auto items = listOf(layout, c, e.control);
            ASSERT_GE(items.size(), 2u);
            // An item without a key would leave its selector's field empty.
            for (const auto& [text, key] : items) {
                EXPECT_FALSE(key.isEmpty()) << text.toStdString();
                const double value = keyValue(key);
                // These ranges match coefficientOf in PricingModel.cpp: Val15 is a percentage from
                // 0 to 100, and Val14 and Val13 are multipliers from 1 to 2.
                switch (e.selector) {
                case SelectorKind::Val15List:
                    EXPECT_TRUE(value >= 0 && value <= 100) << key.toStdString();
                    break;
                case SelectorKind::Val14List:
                case SelectorKind::Val13List:
                    EXPECT_TRUE(value >= 1 && value <= 2) << key.toStdString();
                    break;
                default:
                    break;
                }
            }
            // A type list has one item per label its positions select.
            if (e.selector == SelectorKind::TypeList) {
                EXPECT_EQ(items.size(), size_t(e.labels.size()));
            }
        }
    }
}

TEST_F(LayoutFiles, PublicFactorWordingsCarryTheirPublicValues)
{
    // The keys are caption prefixes, and a factor whose caption starts with one must have exactly
    // that value in its on field. None of the prefixes starts another, so a caption is counted at
    // most once.
    const std::map<QString, double> published = {
        {QStringLiteral("Здания высотой более 30 м"), 1.3},
        {QStringLiteral("Подземные сооружения"), 1.2},
        {QStringLiteral("Объекты культурного наследия"), 1.3},
        {QStringLiteral("Особо опасные, технически сложные и уникальные объекты"), 1.4},
    };
    int found = 0;
    for (const Chapter& c : chapterTables()) {
        for (const ChapterEntry& e : c.entries) {
            if (e.kind != EntryKind::Factor)
                continue;
            const QString caption = layout.readString(section(c), e.control, {});
            for (const auto& [start, value] : published) {
                if (caption.startsWith(start)) {
                    ++found;
                    EXPECT_DOUBLE_EQ(e.on, value) << e.control.toStdString();
                }
            }
        }
    }
    // The count runs over all chapters together, not per chapter.
    EXPECT_GE(found, 9 * 3);
}

TEST_F(LayoutFiles, DefaultsGiveEveryFactorAndSelectorAValueOfItsList)
{
    for (const Chapter& c : chapterTables()) {
        SCOPED_TRACE(c.number);
        // Factor states are collected so that the exclusion rules can be checked after the pass
        // over the entries.
        std::map<QString, bool> ticked;
        for (const ChapterEntry& e : c.entries) {
            if (e.kind == EntryKind::Factor) {
                EXPECT_TRUE(defaults.valueExists(section(c), e.control)) << e.control.toStdString();
                ticked[e.control] = defaults.readBool(section(c), e.control, false);
            } else if (e.kind == EntryKind::Selector) {
                // Selector defaults sit at slot ":0". Number edits must parse as well, even though
                // they have no list to match.
                const QString key = e.control + QStringLiteral(":0");
                ASSERT_TRUE(defaults.valueExists(section(c), key)) << key.toStdString();
                const double value = keyValue(defaults.readString(section(c), key, {}));
                if (!isList(e))
                    continue;
                bool listed = false;
                for (const auto& item : listOf(layout, c, e.control))
                    listed = listed || keyValue(item.second) == value;
                EXPECT_TRUE(listed) << key.toStdString();
            } else if (e.kind == EntryKind::Caption) {
                EXPECT_FALSE(defaults.valueExists(section(c), e.control)) << e.control.toStdString();
            }
        }
        // The exclusive rules hold in the defaults: chapter 8's option group has one choice.
        int options = 0;
        for (const ChapterEntry& e : c.entries) {
            if (e.exclusion == Exclusion::Option)
                options += ticked[e.control];
            if (e.exclusion == Exclusion::Follower) {
                EXPECT_FALSE(ticked[e.control] && ticked[e.suppressedBy]);
            }
        }
        // Exactly one option must be ticked in chapter 8, and none in any other chapter.
        EXPECT_EQ(options, c.number == 8 ? 1 : 0);
    }
    for (int n = 1; n <= 9; ++n) {
        EXPECT_TRUE(defaults.valueExists(QStringLiteral("MAIN"), QStringLiteral("Tab%1Field").arg(n)));
        EXPECT_TRUE(defaults.valueExists(QStringLiteral("MAIN"), QStringLiteral("Tab%1Enabled").arg(n)));
    }
}

} // namespace
