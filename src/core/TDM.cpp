#include "core/TDM.h"

#include "core/ChapterTables.h"
#include "core/DatabaseErrors.h"
#include "core/Money.h"
#include "core/ProjectState.h"
#include "core/RecalcTabs.h"
#include "platform/db/Error.h"

#include <array>

TDM* DM = nullptr;

namespace {

// Locks the calculation for one routine and puts the lock back as it found
// it however the routine ends: a routine called while an open or a save
// holds the lock must not release it half-way through the load.
class CalcLock {
public:
    explicit CalcLock(TDM& dm)
        : dm_(dm)
        , wasLocked_(dm.CalcDisabled)
    {
        dm_.CalcDisabled = true;
    }
    ~CalcLock() { dm_.CalcDisabled = wasLocked_; }
    CalcLock(const CalcLock&) = delete;
    CalcLock& operator=(const CalcLock&) = delete;

private:
    TDM& dm_;
    bool wasLocked_;
};

void postWhenEditing(db::Query& query)
{
    if (query.state() == db::State::Edit)
        query.post();
}

} // namespace

TDM::TDM(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DM"));
    // The core table is named in one case: SQLite folds only Latin letters.
    TI.setSql(QStringLiteral("SELECT [Пункты].[ID],[Пункты].[PARENT_ID],[Пункты].[Обоснование],"
                             "[Пункты].[Защищаемая площадь],[Пункты].[базовая стоимость],"
                             "[Пункты].[Кол-во установок],"
                             "[Пункты].[базовая стоимость] * [Пункты].[Кол-во установок] AS [итого]"
                             "FROM [Пункты]"));
    DEFAULTS.setSql(QStringLiteral("SELECT * FROM Проект"));
    for (int n = 1; n <= 9; ++n) {
        db::Query& chapter = ChapterQuery(n);
        chapter.setSql(QStringLiteral("SELECT * FROM [Ch] WHERE PARENT_ID=%1").arg(n));
        chapter.setMaxRecords(2);
        chapter.setHandler(db::Query::AfterEdit, [this](db::Query& q) { Ch1AfterEdit(q); });
        chapter.setHandler(db::Query::BeforePost, [this](db::Query& q) { TIAfterPost(q); });
    }
    P.setSql(QStringLiteral("SELECT * FROM [проект]"));
    PA.setSql(QStringLiteral("SELECT * FROM AGENT"));
    FA.setSql(QStringLiteral("SELECT * FROM FIRM"));
    TCh.setSql(QStringLiteral("SELECT * FROM TCh"));
    TCh.setMaxRecords(25);
    FieldVal.setSql(QStringLiteral("SELECT * FROM [FieldVal]"));
    FieldVal.setMaxRecords(2);

    TI.setHandler(db::Query::AfterPost, [this](db::Query& q) { TIAfterPost(q); });
    P.setHandler(db::Query::AfterOpen, [this](db::Query& q) { PAfterOpen(q); });
    P.setHandler(db::Query::AfterPost, [this](db::Query& q) { PAfterOpen(q); });
    P.setHandler(db::Query::BeforePost, [this](db::Query& q) { TIAfterPost(q); });
    FieldVal.setHandler(db::Query::AfterEdit, [this](db::Query& q) { FieldValAfterEdit(q); });
    for (db::Query* particulars : {&P, &PA, &FA, &TCh})
        particulars->setHandler(db::Query::AfterEdit, [this](db::Query& q) { ParticularsAfterEdit(q); });
    FieldVal.setHandler(db::Query::BeforePost, [this](db::Query& q) { TIAfterPost(q); });
    FieldValData.setOnDataChange([this](db::DataSource& s, db::Field* f) { FieldValDataDataChange(s, f); });
    PData.setOnDataChange([this](db::DataSource& s, db::Field* f) { PDataDataChange(s, f); });

    // A workbook that failed to load still answers: every cost reads 0.
    XLSCalculator.addSheet(QStringLiteral("Sheet1"));
}

TDM::~TDM() = default;

db::Query& TDM::ChapterQuery(int chapter)
{
    const std::array<db::Query*, 9> queries = {&Ch1, &Ch2, &Ch3, &Ch4, &Ch5, &Ch6, &Ch7, &Ch8, &Ch9};
    return *queries.at(static_cast<std::size_t>(chapter - 1));
}

db::DataSource& TDM::ChapterData(int chapter)
{
    const std::array<db::DataSource*, 9> sources = {&Ch1Data, &Ch2Data, &Ch3Data, &Ch4Data, &Ch5Data,
                                                    &Ch6Data, &Ch7Data, &Ch8Data, &Ch9Data};
    return *sources.at(static_cast<std::size_t>(chapter - 1));
}

void TDM::WriteChCell(bool Ch, const QString& place, double ifTrue, double ifFalse)
{
    if (CalcDisabled)
        return;
    XLSCalculator.sheet(0).setNumber(place, Ch ? ifTrue : ifFalse);
}

void TDM::ApplyChanges(bool Recalc)
{
    try {
        CalcLock lock(*this);
        if (CORE.isConnected() && WORK.isConnected()) {
            postWhenEditing(P);
            postWhenEditing(PA);
            postWhenEditing(FieldVal);
            for (int n = 1; n <= 9; ++n) {
                postWhenEditing(ChapterQuery(n));
                // The quantity goes through the money type: four decimals, like the stored field.
                const db::Field* quantity = FieldVal.isActive() && !FieldVal.isEmpty()
                    ? FieldVal.findField(QStringLiteral("FieldVal%1").arg(n)) : nullptr;
                const double value = quantity ? Money::fromDouble(quantity->asFloat()).toDouble() : 0.0;
                XLSCalculator.sheet(0).setNumber(chapters::chapterTable(n).quantityCell, value);
            }
        }
    } catch (const db::Error& error) {
        // The working copy takes no edit (its disk is full, its file read
        // only): every edit still pending goes back to what the project
        // holds, as the window then shows, and the next action does not
        // meet the same failure again. Done with the lock released, so that
        // the chapter frames write the factors they show once more.
        if (DatabaseTakesNoWrites(error)) {
            for (db::Query* query : WORK.queries())
                query->cancel();
        }
        throw;
    }
    if (Recalc && TCh.isActive() && FieldVal.isActive())
        RecalcTabs(0, false);
}

void TDM::TIAfterPost(db::Query&)
{
    RecalcTabs(0, false);
}

void TDM::Ch1AfterEdit(db::Query&)
{
    ProjectModified = true;
    RecalcTabs(0, false);
}

void TDM::FieldValAfterEdit(db::Query&)
{
    ProjectModified = true;
}

void TDM::ParticularsAfterEdit(db::Query&)
{
    // The estimator's own edits of the particulars, parties and switches are
    // unsaved work too; the routines that fill them hold the lock or clear
    // the flag when they end.
    if (!CalcDisabled)
        ProjectModified = true;
}

void TDM::FieldValDataDataChange(db::DataSource&, db::Field* field)
{
    // A cleared quantity is stored as 0, never as null.
    if (field && FieldVal.isActive() && field->isNull())
        field->setValue(0);
}

void TDM::PAfterOpen(db::Query& query)
{
    if (!P.isActive() || !query.isActive())
        return;
    // Opened with its controls suspended, the record is told once they show
    // it: showing another value changes the coefficient's look again.
    if (P.controlsDisabled()) {
        projectRecordShownLater_ = true;
        return;
    }
    emit ProjectRecordOpened();
}

void TDM::PDataDataChange(db::DataSource&, db::Field* field)
{
    if (field || !projectRecordShownLater_ || P.controlsDisabled())
        return;
    projectRecordShownLater_ = false;
    if (P.isActive())
        emit ProjectRecordOpened();
}
