/*
 * Holds the reference-table queries and wires their post handlers: before a post the user confirms
 * the edit unless SkipSaveQuestion is set, and after it the table is reopened with the cursor kept
 * on its row number. MoveRec and GetLastRec both replace SQLCmd's SQL before running it.
 */
#include "core/TUSER_DATA.h"

#include "core/MessageBoxes.h"
#include "platform/db/Abort.h"

#include <algorithm>

TUSER_DATA* USER_DATA = nullptr;
bool SkipSaveQuestion = false;

TUSER_DATA::TUSER_DATA(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("USER_DATA"));
    AGENTS.setSql(QStringLiteral("SELECT * FROM AGENTS  ORDER BY RecNum"));
    FIRMS.setSql(QStringLiteral("SELECT * FROM FIRMS ORDER BY RecNum"));
    DEFAULT_AGENT.setSql(QStringLiteral("select * from [default agent]"));
    DEFAULT_FIRM.setSql(QStringLiteral("select * from [default firm]"));
    SQLCmd.setSql(QStringLiteral("SELECT \n IIF(max(RecNum)=0,1,max(RecNum)) as LastRec\n FROM FIRMS"));
    HINTS.setSql(QStringLiteral("select * from hints"));

    AGENTS.setHandler(db::Query::BeforePost, [this](db::Query& q) { AGENTSBeforePost(q); });
    AGENTS.setHandler(db::Query::AfterPost, [this](db::Query& q) { AGENTSAfterPost(q); });
    FIRMS.setHandler(db::Query::BeforePost, [this](db::Query& q) { FIRMSBeforePost(q); });
    // Both tables share the same after-post refresh.
    FIRMS.setHandler(db::Query::AfterPost, [this](db::Query& q) { AGENTSAfterPost(q); });
}

TUSER_DATA::~TUSER_DATA() = default;

void TUSER_DATA::MoveRec(db::Query& DataSet, const QString& TableName, int Direction)
{
    if (DataSet.recordCount() < 2)
        return;
    const qint64 a = DataSet.fieldByName(QStringLiteral("ID")).asInteger();
    const qint64 b = DataSet.fieldByName(QStringLiteral("RecNum")).asInteger();
    if (DataSet.isEditing())
        DataSet.post();
    // The cursor is found again by ID after the post, then stepped to the neighbour whose ID and
    // RecNum are read next.
    DataSet.locate(QStringLiteral("ID"), a);
    if (Direction == 1)
        DataSet.next();
    else if (Direction == 0)
        DataSet.prior();
    const qint64 e = DataSet.fieldByName(QStringLiteral("ID")).asInteger();
    const qint64 d = DataSet.fieldByName(QStringLiteral("RecNum")).asInteger();

    // Example: ID 7 with RecNum 3 moving down past ID 9 with RecNum 4 ends with ID 7 at 4 and ID 9
    // at 3. A Direction other than 0 or 1 leaves the cursor where it is, so each record gets its
    // own RecNum back.
    SQLCmd.close();
    SQLCmd.setSql(QStringLiteral("UPDATE %1 SET RecNum = %2 WHERE ID = %3").arg(TableName).arg(d).arg(a));
    SQLCmd.execSql();
    SQLCmd.setSql(QStringLiteral("UPDATE %1 SET RecNum = %2 WHERE ID = %3").arg(TableName).arg(b).arg(e));
    SQLCmd.execSql();

    // Reopening shows the new order, and the moved record is then found again by its ID.
    DataSet.close();
    DataSet.open();
    DataSet.locate(QStringLiteral("ID"), a);
}

int TUSER_DATA::GetLastRec(const QString& tableName)
{
    SQLCmd.close();
    SQLCmd.setSql(QStringLiteral("SELECT IIF(max(RecNum)=0,0,max(RecNum)) as LastRec FROM ") + tableName);
    SQLCmd.open();
    // An empty table has no maximum: it reads as 0, so its first record gets 1.
    return static_cast<int>(SQLCmd.fieldByName(QStringLiteral("LastRec")).asInteger());
}

void TUSER_DATA::askBeforePost(db::Query& query, const QString& nameField)
{
    if (SkipSaveQuestion || !query.isEditing())
        return;
    const QString name = query.fieldByName(nameField).asString();
    if (AskQuestion(QStringLiteral("Сохранить изменения в \"") + name + QStringLiteral("\" ?")) == IDYES)
        return;
    // Declining discards the edits and throws db::Abort out of the before-post handler.
    query.cancel();
    throw db::Abort();
}

void TUSER_DATA::AGENTSBeforePost(db::Query& query)
{
    askBeforePost(query, QStringLiteral("Наименование"));
}

void TUSER_DATA::FIRMSBeforePost(db::Query& query)
{
    askBeforePost(query, QStringLiteral("Name"));
}

void TUSER_DATA::AGENTSAfterPost(db::Query& query)
{
    // The list shows the table as stored; the cursor keeps its row, not its record.
    const int row = query.recNo();
    query.close();
    query.open();
    if (!query.isEmpty())
        query.setRecNo(std::clamp(row, 1, query.recordCount()));
}
