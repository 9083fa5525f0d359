#pragma once

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

#include <QObject>

// The data module of the customers database and of the section hints: the
// reference tables of customers and contractors in their manual order, the
// default customer and contractor, a command query for order numbers, and
// the hints table (in a database of its own). One instance, USER_DATA.
class TUSER_DATA : public QObject {
    Q_OBJECT
public:
    explicit TUSER_DATA(QObject* parent = nullptr);
    ~TUSER_DATA() override;

    db::Connection CORE{QStringLiteral("CORE")};

    // On CORE, in attachment order.
    db::Query AGENTS{CORE, QStringLiteral("AGENTS")};
    db::Query FIRMS{CORE, QStringLiteral("FIRMS")};
    db::Query DEFAULT_AGENT{CORE, QStringLiteral("DEFAULT_AGENT")};
    db::Query DEFAULT_FIRM{CORE, QStringLiteral("DEFAULT_FIRM")};
    db::Query SQLCmd{CORE, QStringLiteral("SQLCmd")};

    // The hints table has a connection of its own.
    db::Connection HINTS_CONNECTION{QStringLiteral("HINTS")};
    db::Query HINTS{HINTS_CONNECTION, QStringLiteral("HINTS")};

    db::DataSource AData{&AGENTS};
    db::DataSource FData{&FIRMS};
    db::DataSource DEF_AData{&DEFAULT_AGENT};
    db::DataSource DEF_FData{&DEFAULT_FIRM};

    // Moves the current record of AGENTS or FIRMS one row down the list
    // (Direction 1) or up (0) by swapping its RecNum with its neighbour's;
    // the cursor follows the record. Fewer than two records: nothing.
    void MoveRec(db::Query& DataSet, const QString& TableName, int Direction);

    // The highest RecNum of the table; 0 for an empty table.
    int GetLastRec(const QString& tableName);

private:
    void AGENTSBeforePost(db::Query& query);
    void FIRMSBeforePost(db::Query& query);
    void AGENTSAfterPost(db::Query& query);
    void askBeforePost(db::Query& query, const QString& nameField);
};

extern TUSER_DATA* USER_DATA;

// Set by the reference books while an add or a move posts records, so that
// they are saved without the question.
extern bool SkipSaveQuestion;
