#pragma once

#include "core/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/sheet/model/Workbook.h"

#include <QObject>
#include <QString>

// The data module of the estimate core: the connections to the core database
// and to the working copy of the open project, every query on them, and the
// calculation workbook. One instance, DM, lives from start-up to exit.
//
// The queries are members in their attachment order, which is the order in
// which every routine visits the queries of a connection: on CORE TI,
// DEFAULTS; on WORK Ch1, P, PA, TCh, FieldVal, Ch2, Ch3, FA, Ch4 ... Ch9.
class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject* parent = nullptr);
    ~TDM() override;

    db::Connection CORE{QStringLiteral("CORE")};
    db::Connection WORK{QStringLiteral("WORK")};

    db::Query TI{CORE, QStringLiteral("TI")};
    db::Query DEFAULTS{CORE, QStringLiteral("DEFAULTS")};

    db::Query Ch1{WORK, QStringLiteral("Ch1")};
    db::Query P{WORK, QStringLiteral("P")};
    db::Query PA{WORK, QStringLiteral("PA")};
    db::Query TCh{WORK, QStringLiteral("TCh")};
    db::Query FieldVal{WORK, QStringLiteral("FieldVal")};
    db::Query Ch2{WORK, QStringLiteral("Ch2")};
    db::Query Ch3{WORK, QStringLiteral("Ch3")};
    db::Query FA{WORK, QStringLiteral("FA")};
    db::Query Ch4{WORK, QStringLiteral("Ch4")};
    db::Query Ch5{WORK, QStringLiteral("Ch5")};
    db::Query Ch6{WORK, QStringLiteral("Ch6")};
    db::Query Ch7{WORK, QStringLiteral("Ch7")};
    db::Query Ch8{WORK, QStringLiteral("Ch8")};
    db::Query Ch9{WORK, QStringLiteral("Ch9")};

    db::DataSource TIData{&TI};
    db::DataSource DEFData{&DEFAULTS};
    db::DataSource Ch1Data{&Ch1};
    db::DataSource Ch2Data{&Ch2};
    db::DataSource Ch3Data{&Ch3};
    db::DataSource Ch4Data{&Ch4};
    db::DataSource Ch5Data{&Ch5};
    db::DataSource Ch6Data{&Ch6};
    db::DataSource Ch7Data{&Ch7};
    db::DataSource Ch8Data{&Ch8};
    db::DataSource Ch9Data{&Ch9};
    db::DataSource PData{&P};
    db::DataSource PAData{&PA};
    db::DataSource FAData{&FA};
    db::DataSource TChData{&TCh};
    db::DataSource FieldValData{&FieldVal};

    // The calculation workbook; it always has at least one sheet.
    sheet::Workbook XLSCalculator;
    // The calculation workbook's file when it could not be loaded at
    // start-up; empty while the workbook is usable. Without it no estimate
    // is calculated (RecalcTabs) and no document is made.
    QString UnloadedCalculationWorkbook;

    // The calculation lock: while set, WriteChCell writes nothing and the
    // estimate calculation does nothing. Set only for the length of one
    // routine (see the routines that set it).
    bool CalcDisabled = false;

    // The chapter row query and its data source of chapter 1 to 9.
    db::Query& ChapterQuery(int chapter);
    db::DataSource& ChapterData(int chapter);

    // Writes ifTrue when Ch is set, otherwise ifFalse, as a number into the
    // cell `place` (A1) of the workbook's first sheet; nothing while the lock
    // is set. Does not recalculate.
    void WriteChCell(bool Ch, const QString& place, double ifTrue, double ifFalse);

    // Posts the pending edits of the project, writes the nine chapter
    // quantities into the workbook and, with Recalc, recalculates the
    // estimate. Holds the lock while it posts and writes, and leaves it as
    // it found it; a posting error leaves through it, and when the working
    // copy takes no writes (DatabaseTakesNoWrites), every pending edit of the
    // project is cancelled first.
    void ApplyChanges(bool Recalc);

signals:
    // The project record was opened or posted, and its controls show it:
    // the contract coefficient's look may have changed.
    void ProjectRecordOpened();
    // The estimate was recalculated (RecalcTabs); total is its final figure.
    void EstimateTotalChanged(Money total);
    // The estimate cannot be calculated (EstimateUnavailableReason): there
    // are no figures to show.
    void EstimateUnavailable();
    // The estimate's amounts lie beyond money's range (why: the range
    // message): there are no figures to show.
    void EstimateRefused(const QString& why);

private:
    void TIAfterPost(db::Query& query);
    void Ch1AfterEdit(db::Query& query);
    void FieldValAfterEdit(db::Query& query);
    void ParticularsAfterEdit(db::Query& query);
    void FieldValDataDataChange(db::DataSource& source, db::Field* field);
    void PAfterOpen(db::Query& query);
    // After the controls of PData have shown the record anew.
    void PDataDataChange(db::DataSource& source, db::Field* field);
    bool projectRecordShownLater_ = false;
};

extern TDM* DM;

// Connects the core, customers and hints databases (USER_DATA's), each
// when its file exists and is a usable database; a missing or unusable one
// is reported with a message that names the file and says why, and leaves
// its connection closed. After a failed core the others are skipped (the
// start-up cannot go on); the customers and the hints do not depend on each
// other. Run once at start-up with the calculation lock set.
void ConnectReferenceDatabases();

// Points WORK at a database file and opens every project query, each with
// its bound controls refreshed once. A missing file is reported and leaves
// WORK closed; an error of the database leaves through it.
void OpenProjectDatabase(const QString& fileName);
