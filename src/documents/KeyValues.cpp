#include "documents/KeyValues.h"

#include "documents/NStrings.h"
#include "documents/Rouble.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/format/DateText.h"
#include "platform/format/FormatSettings.h"
#include "platform/format/NumberText.h"
#include "platform/ini/IniFile.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

namespace documents {

namespace {

QString fieldText(db::Query* query, const QString& name)
{
    db::Field& field = query->fieldByName(name);
    return field.isNull() ? QString() : field.asString();
}

Money figureOf(const EstimateFigures& figures, Figure figure)
{
    switch (figure) {
    case Figure::Vat:
        return figures.EstimateVat;
    case Figure::WithCoefficient:
        return figures.EstimateWithCoefficient;
    case Figure::Total:
        return figures.EstimateTotal;
    case Figure::Chapter1:
        return figures.ChapterCosts[0];
    case Figure::Chapter2:
        return figures.ChapterCosts[1];
    case Figure::Chapter3:
        return figures.ChapterCosts[2];
    case Figure::None:
        break;
    }
    return Money();
}

// The texts of a table row, made once for every fill: its key and field
// name; for a caption row the key's pieces around "%1" and the field name of
// each caption I (index I).
struct RowTexts {
    QString key;
    QString field;
    QStringList keyPieces;
    std::vector<QString> captionFields;
};

const RowTexts& textsOf(const TemplateKey& row)
{
    static const std::vector<RowTexts> texts = [] {
        std::vector<RowTexts> all;
        for (const TemplateKey& key : TemplateKeyTable()) {
            RowTexts& t = all.emplace_back(RowTexts{key.keyText(), key.fieldName(), {}, {}});
            if (key.captions == Captions::None)
                continue;
            t.keyPieces = t.key.split(QLatin1String("%1"));
            t.captionFields.resize(std::size_t(CaptionCount(key.captions)) + 1);
            for (std::size_t i = 1; i < t.captionFields.size(); ++i)
                t.captionFields[i] = QString(t.field).replace(QLatin1String("%1"), QString::number(i));
        }
        return all;
    }();
    return texts[std::size_t(&row - TemplateKeyTable().data())];
}

// As CaptionKey makes it: the caption in place of every "%1" of the key.
QString captionKey(const RowTexts& texts, const QString& caption)
{
    qsizetype size = caption.size() * (texts.keyPieces.size() - 1);
    for (const QString& piece : texts.keyPieces)
        size += piece.size();
    QString key(size, Qt::Uninitialized);
    QChar* out = key.data();
    for (qsizetype i = 0; i < texts.keyPieces.size(); ++i) {
        if (i > 0)
            out = std::copy(caption.begin(), caption.end(), out);
        out = std::copy(texts.keyPieces[i].begin(), texts.keyPieces[i].end(), out);
    }
    return key;
}

// The number N of a key "EditN" (N without leading zeros), matched as the
// captions file matches keys: without regard to case; 0 for any other key.
int editNumber(QStringView key)
{
    static constexpr QStringView kPrefix = u"Edit";
    if (key.size() <= kPrefix.size() || key.size() > kPrefix.size() + 2
        || key.left(kPrefix.size()).compare(kPrefix, Qt::CaseInsensitive) != 0)
        return 0;
    const QStringView digits = key.mid(kPrefix.size());
    int n = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return 0;
        n = n * 10 + (c.unicode() - u'0');
    }
    return digits.front() == u'0' ? 0 : n;
}

// The captions "Edit1" to "EditN" of a section of the file, index I for
// caption I (index 0 unused), as reading them key by key gives them: the
// first entry of a key wins; a missing caption is the filler's "UNKNOWNKEY".
// The file stays parsed from fill to fill; each read looks at it on disk
// and takes in any change.
std::vector<QString> captionsOf(const QString& fileName, Captions captions)
{
    static std::mutex mutex;
    static std::unique_ptr<ini::IniFile> file;
    std::vector<std::pair<QString, QString>> entries;
    {
        const std::lock_guard lock(mutex);
        if (!file || file->fileName() != fileName)
            file = std::make_unique<ini::IniFile>(fileName);
        entries = file->readSectionValues(CaptionSection(captions));
    }
    const int count = CaptionCount(captions);
    std::vector<QString> found(static_cast<std::size_t>(count) + 1);
    std::vector<bool> seen(found.size(), false);
    for (const auto& [key, value] : entries) {
        const int n = editNumber(key);
        if (n >= 1 && n <= count && !seen[std::size_t(n)]) {
            seen[std::size_t(n)] = true;
            found[std::size_t(n)] = value;
        }
    }
    for (std::size_t n = 1; n < found.size(); ++n)
        if (!seen[n])
            found[n] = kFillerMissingCaption;
    return found;
}

// One fill's reading of the sources: the record a row names, the
// conditions, and each section of captions read once when first needed.
class FillContext {
public:
    FillContext(Filler filler, const KeySources& sources)
        : filler_(filler)
        , sources_(sources)
    {
    }

    Filler filler() const { return filler_; }
    const KeySources& sources() const { return sources_; }

    db::Query* record(Source source) const
    {
        switch (source) {
        case Source::Project:
            return sources_.project;
        case Source::Customer:
            return sources_.customer;
        case Source::Contractor:
            return sources_.contractor;
        default:
            return nullptr;
        }
    }

    // Each condition is read once per fill.
    bool holds(Condition condition) const
    {
        auto& known = conditions_[static_cast<std::size_t>(condition)];
        if (!known)
            known = evaluate(condition);
        return *known;
    }

    // The dash sums of one run, formatted together beforehand.
    const QString& dashText() const { return dashText_; }
    void setDashText(QString text) { dashText_ = std::move(text); }

    // Each section of the captions file is read once per fill, when first needed.
    const QString& caption(Captions captions, int index)
    {
        std::vector<QString>& section = captions_[static_cast<std::size_t>(captions)];
        if (section.empty())
            section = captionsOf(sources_.captionsFile, captions);
        return section[static_cast<std::size_t>(index)];
    }

private:
    bool evaluate(Condition condition) const
    {
        switch (condition) {
        case Condition::Always:
            return true;
        case Condition::ContractorSet:
            return !fieldText(sources_.contractor, QStringLiteral("Name")).isEmpty();
        case Condition::CustomerSet:
            return !sources_.customerFieldText.isEmpty();
        case Condition::CustomerNotSet:
            return sources_.customerFieldText.isEmpty();
        case Condition::ContractNumberSet:
            return !fieldText(sources_.project, QStringLiteral("Номер договора")).isEmpty();
        case Condition::ContractCoefficientInForce: {
            db::Field& coefficient = sources_.project->fieldByName(QStringLiteral("Договорный коэфф"));
            return coefficient.asFloat() > 0 && sources_.project->fieldByName(QStringLiteral("Договорный коэфф вкл")).asBoolean();
        }
        }
        return false;
    }

    Filler filler_;
    const KeySources& sources_;
    std::array<std::vector<QString>, 3> captions_; // by Captions; index 0 unused
    static constexpr std::size_t kConditionCount = std::size_t(Condition::ContractCoefficientInForce) + 1;
    mutable std::array<std::optional<bool>, kConditionCount> conditions_;
    QString dashText_;
};

// The value of a row whose condition holds; nothing when the key stays as
// typed (the Excel filler's null inflation coefficient).
std::optional<FillStep> valueStep(const FillContext& context, const TemplateKey& row, const QString& fieldName)
{
    FillStep step;
    const Filler filler = context.filler();
    db::Query* record = context.record(row.source);
    auto text = [&] { return fieldText(record, fieldName); };
    auto date = [&] {
        if (row.source == Source::Today)
            return context.sources().today;
        db::Field& field = record->fieldByName(fieldName);
        return field.isNull() ? QDate() : field.asDate();
    };
    const Money amount = figureOf(context.sources().figures, row.figure);

    switch (row.form) {
    case Form::Fixed:
        step.text = fieldName;
        break;
    case Form::Text:
    case Form::ContractCoefficient:
        step.text = text();
        break;
    case Form::Date1:
    case Form::Date2:
    case Form::Date3:
    case Form::Year:
        step.text = DateText(row.form, date());
        break;
    case Form::PlainSum:
        step.text = PlainSumText(filler, amount);
        break;
    case Form::DashSum:
        step.text = context.dashText();
        break;
    case Form::SumInWords:
        step.text = MoneyToWords(filler == Filler::Word, amount);
        break;
    case Form::LowerCase:
        step.text = text().toLower();
        break;
    case Form::Initials:
        step.text = SurnameWithInitials(text());
        break;
    case Form::Percent:
        step.text = text() + u'%';
        break;
    case Form::InflationCoefficient: {
        if (filler != Filler::Excel) {
            step.text = text();
            break;
        }
        db::Field& field = record->fieldByName(fieldName);
        if (field.isNull())
            return std::nullopt;
        if (field.asFloat() < 0) {
            step.text = QStringLiteral("0");
        } else {
            step.text = format::formatFloat(QStringLiteral("0.000"), field.asFloat());
        }
        break;
    }
    case Form::CommaSeparator:
        break;
    }
    return step;
}

// A cell holding only the key takes a number: the VAT rate as a percentage,
// the contract coefficient whenever its switch is on (0 when it is off).
QString wholeCellFormula(const FillContext& context, const TemplateKey& row)
{
    db::Query* project = context.sources().project;
    if (row.form == Form::Percent)
        return fieldText(project, textsOf(row).field) + u'%';
    if (!project->fieldByName(QStringLiteral("Договорный коэфф вкл")).asBoolean())
        return QStringLiteral("0");
    return format::floatToStr(project->fieldByName(textsOf(row).field).asFloat());
}

bool isNumberForm(Form form)
{
    switch (form) {
    case Form::PlainSum:
    case Form::Percent:
    case Form::InflationCoefficient:
    case Form::ContractCoefficient:
        return true;
    default:
        return false;
    }
}

std::optional<FillStep> stepFor(FillContext& context, const TemplateKey& row, int captionIndex = 0)
{
    const FillerUse& use = row.useBy(context.filler());
    const RowTexts& texts = textsOf(row);
    const QString key = captionIndex ? captionKey(texts, context.caption(row.captions, captionIndex)) : texts.key;
    const QString& fieldName = captionIndex ? texts.captionFields[std::size_t(captionIndex)] : texts.field;
    const bool holds = use.use == Use::Unconditional || context.holds(row.condition);

    std::optional<FillStep> step;
    if (holds) {
        step = valueStep(context, row, fieldName);
    } else if (row.otherwise == Otherwise::Empty) {
        step = FillStep{};
    } else if (row.otherwise == Otherwise::Zero) {
        step = FillStep{};
        step->text = QStringLiteral("0");
    }
    if (step)
        step->key = key;
    if (!holds && use.hideRowWhenUnmet != 0) {
        if (!step)
            step = FillStep{}; // the key stays as typed; only the row goes
        step->hideRow = use.hideRowWhenUnmet;
    }
    if (!step)
        return std::nullopt;
    step->row = &row;
    step->captionIndex = captionIndex;
    if (use.use == Use::Apostrophe)
        step->text.prepend(u'\'');
    if (use.use == Use::WholeCellNumber)
        step->wholeCellFormula = wholeCellFormula(context, row);
    // A spreadsheet makes a number of a number typed into a cell; the
    // particulars that are texts (account numbers, dates) stay text.
    if (context.filler() == Filler::Excel && isNumberForm(row.form)) {
        if (const std::optional<ShownNumber> number = NumberShownAs(step->text)) {
            step->number = number->value;
            step->numberFormat = number->format;
        }
    }
    return step;
}

void switchToDecimalComma()
{
    if (format::settings().decimalSeparator == u'.')
        format::setDecimalSeparator(u',');
}

} // namespace

QStringList DashSumTexts(std::span<const Money> amounts, const std::function<QString(Money)>& format)
{
    format::DecimalSeparatorGuard dash(u'-');
    QStringList texts;
    texts.reserve(qsizetype(amounts.size()));
    for (Money amount : amounts)
        texts.append(format(amount));
    return texts;
}

std::optional<ShownNumber> NumberShownAs(const QString& text)
{
    const bool percent = text.endsWith(u'%');
    const QStringView number = QStringView(text).chopped(percent ? 1 : 0);
    const QChar separator = format::settings().decimalSeparator;
    const qsizetype at = number.indexOf(separator);
    const QStringView whole = number.left(at);
    const QStringView decimals = at < 0 ? QStringView() : number.mid(at + 1);
    auto digits = [](QStringView part) {
        return std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    const QStringView unsignedWhole = whole.startsWith(u'-') ? whole.mid(1) : whole;
    if (unsignedWhole.isEmpty() || !digits(unsignedWhole) || (at >= 0 && (decimals.isEmpty() || !digits(decimals))))
        return std::nullopt;
    // Read from the text itself: a percentage is the number the text shows
    // divided by a hundred, rounded once.
    QString invariant = whole.toString();
    if (at >= 0)
        invariant += u'.' + decimals.toString();
    if (percent)
        invariant += QStringLiteral("e-2");
    QString shownAs = QStringLiteral("0");
    if (!decimals.isEmpty())
        shownAs += u'.' + QString(decimals.size(), u'0');
    if (percent)
        shownAs += u'%';
    return ShownNumber{invariant.toDouble(), shownAs};
}

QString PlainSumText(Filler filler, Money amount)
{
    if (filler == Filler::Word)
        return format::floatToStr(amount.toDouble());
    return amount.format(QStringLiteral("0.00"));
}

QString DateText(Form form, const QDate& date)
{
    if (!date.isValid())
        return QString();
    switch (form) {
    case Form::Date1:
        return format::formatDate(QStringLiteral("dd.mm.yyyy"), date);
    case Form::Date2:
        return format::formatDate(QStringLiteral("dd mmmm yyyy"), date);
    case Form::Date3:
        return format::formatDate(QStringLiteral("dd.mm.yy"), date);
    case Form::Year:
        return format::formatDate(QStringLiteral("yyyy"), date);
    default:
        return QString();
    }
}

std::vector<FillStep> BuildFillSteps(Filler filler, const KeySources& sources)
{
    FillContext context(filler, sources);
    // The filler's order is fixed: taken from the table once.
    static const std::array<std::vector<KeyPlace>, 3> orders = {KeysInOrder(Filler::Word), KeysInOrder(Filler::Excel),
                                                                KeysInOrder(Filler::Workbook)};
    const std::vector<KeyPlace>& places = orders[static_cast<std::size_t>(filler)];
    std::vector<FillStep> steps;
    steps.reserve(places.size() + 2 * 40 + 9);

    for (std::size_t i = 0; i < places.size(); ++i) {
        const TemplateKey& row = *places[i].key;
        if (row.form == Form::CommaSeparator) {
            switchToDecimalComma();
            continue;
        }
        if (row.form == Form::DashSum) {
            // The run of dash sums is formatted together, with nothing else
            // formatted while "-" is the decimal separator.
            std::size_t end = i;
            std::vector<Money> amounts;
            for (; end < places.size() && places[end].key->form == Form::DashSum; ++end)
                amounts.push_back(figureOf(sources.figures, places[end].key->figure));
            const QStringList texts = DashSumTexts(amounts);
            for (std::size_t r = i; r < end; ++r) {
                context.setDashText(texts[qsizetype(r - i)]);
                if (auto step = stepFor(context, *places[r].key))
                    steps.push_back(std::move(*step));
            }
            i = end - 1;
            continue;
        }
        if (row.captions == Captions::None) {
            if (auto step = stepFor(context, row))
                steps.push_back(std::move(*step));
            continue;
        }
        // A run of caption rows of one section goes caption by caption:
        // both keys of caption I before those of caption I + 1.
        std::size_t end = i + 1;
        while (end < places.size() && places[end].key->captions == row.captions)
            ++end;
        const bool holds = context.holds(row.condition);
        if (holds || row.otherwise != Otherwise::LeaveAsTyped) {
            for (int index = 1; index <= CaptionCount(row.captions); ++index)
                for (std::size_t r = i; r < end; ++r)
                    if (auto step = stepFor(context, *places[r].key, index))
                        steps.push_back(std::move(*step));
        }
        i = end - 1;
    }
    return steps;
}

} // namespace documents
