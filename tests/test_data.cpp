// The data access layer against a real server: reading rules, binding,
// connecting, transactions.
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "data/frmdata.h"
#include "data/query.h"
#include "data/transaction.h"
#include "dbtest.h"

using namespace tavlora;
using tavlora::testing::DbTest;

namespace {

// Fixture on a real database. data_ and Scalar come from DbTest.
class DataTest : public DbTest {
protected:
    // One row of one selected expression, read through the program's query object.
    Field Read(const QString& expression) {
        // Every statement follows the same order: close the old result, clear the text, add the
        // new SQL, then open.
        Query& q = data_->UniSQL;
        q.Close();
        q.Clear();
        // The alias V lets the single column be fetched by name.
        q.Add(QStringLiteral("SELECT ") + expression + QStringLiteral(" V"));
        q.Open();
        return q.FieldByName(QStringLiteral("V"));
    }
};

struct TextCase {
    const char* expression;
    const char* text;
};

// Column values read as text the way the client shows them. Decimals use a comma and drop trailing
// zeros ("0.10" gives "0,1", "25.00" gives "25"). Dates read as dd.MM.yyyy, and datetimes add the
// time. NULL reads as empty.
TEST_F(DataTest, FieldsReadAsTextByTheClientRules) {
    const TextCase cases[] = {
        {"NULL", ""},
        {"CAST(1234.56 AS DECIMAL(18,2))", "1234,56"},
        {"CAST(25 AS DECIMAL(18,2))", "25"},
        {"CAST(0.10 AS DECIMAL(18,2))", "0,1"},
        {"CAST(-25659.55 AS DECIMAL(18,2))", "-25659,55"},
        {"CAST(1234567.89 AS DECIMAL(18,2))", "1234567,89"},
        {"CAST(0 AS DECIMAL(18,2))", "0"},
        {"CAST(2.5 AS DOUBLE)", "2,5"},
        {"42", "42"},
        {"'O''Brien'", "O'Brien"},
        {"DATE('2024-12-01')", "01.12.2024"},
        {"CAST('2024-12-01 14:03:05' AS DATETIME)", "01.12.2024 14:03:05"},
        {"'Şişli Çiçekçilik'", "Şişli Çiçekçilik"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(QString::fromUtf8(c.expression)).AsString(), QString::fromUtf8(c.text))
            << c.expression;
}

TEST_F(DataTest, NullReadsAsZeroAndEmpty) {
    // The subquery gives NULL on an empty table, since MAX of no rows is NULL and NULL+1 stays
    // NULL.
    const Field f = Read(QStringLiteral("(SELECT MAX(T_GIRISID)+1 FROM OS_KULLANICI_GIRIS)"));
    EXPECT_TRUE(f.IsNull());
    EXPECT_EQ(f.AsInteger(), 0);
    EXPECT_EQ(f.AsFloat(), 0.0);
    EXPECT_EQ(f.AsString(), QString());
    // A NULL sum must stay distinguishable from a zero sum.
    EXPECT_TRUE(Read(QStringLiteral("(SELECT SUM(T_TOPLAM_TUTAR) FROM OS_FATURADETAY)")).IsNull());
    // IFNULL replaces the NULL with 0, so the field is not null.
    EXPECT_FALSE(Read(QStringLiteral("IFNULL(NULL, 0)")).IsNull());
}

// AsFloat reads decimals and AsInteger reads numeric text.
TEST_F(DataTest, NumbersReadAsIntegerAndFloat) {
    EXPECT_EQ(Read(QStringLiteral("CAST(12.50 AS DECIMAL(18,2))")).AsFloat(), 12.5);
    EXPECT_EQ(Read(QStringLiteral("'17'")).AsInteger(), 17);
    // 2.6 reads as 3, so AsInteger rounds rather than truncates.
    EXPECT_EQ(Read(QStringLiteral("CAST(2.6 AS DECIMAL(18,2))")).AsInteger(), 3);
    // Text that is not a number throws, unlike NULL, which reads as 0.
    EXPECT_THROW(Read(QStringLiteral("'abc'")).AsInteger(), ConversionError);
}

// A plain statement's rows are read in the driver's buffer, a prepared one's
// are copied: both must give the same values of the same types.
TEST_F(DataTest, PlainAndPreparedStatementsReadAlike) {
    // Covers NULLs of several types, integers beyond 32 bits, unsigned, decimal, extreme doubles,
    // Turkish text, empty text, dates and subquery results.
    const char* expressions[] = {
        "NULL",
        "42",
        "-9000000000",
        "CAST(7 AS UNSIGNED)",
        "CAST(1234.56 AS DECIMAL(18,2))",
        "CAST(-0.10 AS DECIMAL(18,2))",
        "CAST(2.5 AS DOUBLE)",
        "CAST(1e300 AS DOUBLE)",
        "'Şişli Çiçekçilik'",
        "''",
        "CAST(NULL AS CHAR)",
        "CAST(NULL AS DECIMAL(18,2))",
        "DATE('2024-12-01')",
        "CAST(NULL AS DATE)",
        "CAST('2024-12-01 14:03:05' AS DATETIME)",
        "(SELECT MAX(T_KOD) FROM OS_GENELKOD)",
        "(SELECT T_KODADI FROM OS_GENELKOD WHERE T_HESAPID = '-7' AND T_EKRAN = 'KDVORANI' "
        "ORDER BY T_KOD LIMIT 1)",
    };
    Query& q = data_->UniSQL;
    for (const char* e : expressions) {
        const QString expression = QString::fromUtf8(e);
        q.Close();
        q.Clear();
        // The statement without parameters is the plain path.
        q.Add(QStringLiteral("SELECT ") + expression + QStringLiteral(" V FROM DUAL"));
        q.Open();
        const QVariant plain = q.Value(0, 0);
        q.Close();
        q.Clear();
        // The bound condition is always true, so the rows stay the same while the statement now
        // takes the prepared path.
        q.Add(QStringLiteral("SELECT ") + expression +
              QStringLiteral(" V FROM DUAL WHERE 1 = :ONE"));
        q.Bind(QStringLiteral("ONE"), 1);
        q.Open();
        const QVariant prepared = q.Value(0, 0);
        // Type, nullness, value and client text must all match between the two paths.
        EXPECT_EQ(plain.typeId(), prepared.typeId()) << e;
        EXPECT_EQ(plain.isNull(), prepared.isNull()) << e;
        EXPECT_EQ(plain, prepared) << e;
        EXPECT_EQ(Field(QString(), plain).AsString(), Field(QString(), prepared).AsString()) << e;
    }
}

TEST_F(DataTest, RowsReadInAnyOrderAndOutliveOtherStatements) {
    // UniBosta holds the list while UniSQL runs other statements on the same connection.
    Query& list = data_->UniBosta;
    list.Close();
    list.Clear();
    list.Add(
        QStringLiteral("SELECT T_KOD, T_KODADI, NULL N FROM OS_GENELKOD WHERE T_HESAPID = '-7'"));
    list.Add(QStringLiteral(" AND T_EKRAN = 'KDVORANI' ORDER BY T_KOD"));
    list.Open();
    // The four KDVORANI rows are sorted by T_KOD, and their T_KODADI values are "0", "1", "10",
    // "20".
    ASSERT_EQ(list.RecordCount(), 4);
    // Other statements on the same connection leave the open list as it was.
    Query& other = data_->UniSQL;
    other.Close();
    other.Clear();
    other.Add(QStringLiteral("SELECT T_USERID FROM OS_KULLANICI"));
    other.Open();
    const QStringList rates{"0", "1", "10", "20"};
    // Rows are visited out of order and twice, so reading must not depend on walking forward.
    for (int row : {3, 0, 2, 2, 1, 3}) {
        list.MoveTo(row);
        EXPECT_EQ(list.FieldByName(QStringLiteral("T_KODADI")).AsString(), rates[row]) << row;
        EXPECT_TRUE(list.FieldByName(QStringLiteral("N")).IsNull()) << row;
        // Value takes a row and a column index: column 1 is T_KODADI.
        EXPECT_EQ(list.Value(row, 1).toString(), rates[row]) << row;
    }
    // Even without the connection the rows stay readable.
    data_->Disconnect();
    // The rows are still readable after Disconnect.
    list.MoveTo(3);
    EXPECT_EQ(list.FieldByName(QStringLiteral("T_KODADI")).AsString(), QStringLiteral("20"));
}

// An empty result is at Eof at once. A known field then reads as NULL and gives 0.
TEST_F(DataTest, EmptyResultReadsLikeNull) {
    Query& q = data_->UniSQL;
    q.Close();
    q.Clear();
    q.Add(QStringLiteral("SELECT T_USERID FROM OS_KULLANICI WHERE 1 = 0"));
    q.Open();
    EXPECT_EQ(q.RecordCount(), 0);
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(q.FieldByName(QStringLiteral("T_USERID")).AsInteger(), 0);
    // An unknown field name throws DbError even with no rows to read.
    EXPECT_THROW(q.FieldByName(QStringLiteral("NO_SUCH_FIELD")), DbError);
}

TEST_F(DataTest, BoundTextsSaveAndFindLikeAnyOther) {
    // Quotes, a backslash, a double quote, quote-built SQL text and Turkish letters. Each must be
    // stored and found again exactly, which only works if binding passes values as data.
    const QStringList names{QStringLiteral("O'Brien Ltd. Şti."), QStringLiteral("a\\b\"c"),
                            QStringLiteral("x' OR '1'='1"), QStringLiteral("İĞÜŞÖÇ ığüşöç")};
    int id = 0;
    for (const QString& name : names) {
        Query& g = data_->UniGonder;
        g.Close();
        g.Clear();
        g.Add(QStringLiteral("INSERT INTO OS_FIRMA (T_HESAPID, T_FIRMAID, T_FIRMA_ADI)"));
        g.Add(QStringLiteral("values(:HESAPID, :FIRMAID, :ADI)"));
        // Bind returns the query, so binds can be chained. Each name gets a fresh T_FIRMAID.
        g.Bind(QStringLiteral("HESAPID"), 1).Bind(QStringLiteral("FIRMAID"), ++id);
        g.Bind(QStringLiteral("ADI"), name);
        g.Execute();
    }
    // Each name is searched by binding it again and must match exactly one row.
    for (const QString& name : names) {
        Query& q = data_->UniSQL;
        q.Close();
        q.Clear();
        q.Add(QStringLiteral("SELECT T_FIRMA_ADI FROM OS_FIRMA WHERE T_HESAPID = 1"));
        q.Add(QStringLiteral(" AND T_FIRMA_ADI = :ADI"));
        q.Bind(QStringLiteral("ADI"), name);
        q.Open();
        ASSERT_EQ(q.RecordCount(), 1) << name.toStdString();
        EXPECT_EQ(q.FieldByName(QStringLiteral("T_FIRMA_ADI")).AsString(), name);
    }
}

TEST_F(DataTest, RowWalkVisitsEveryRowInOrder) {
    Query& q = data_->UniSQL;
    q.Close();
    q.Clear();
    q.Add(QStringLiteral("SELECT T_KODADI FROM OS_GENELKOD WHERE T_HESAPID = '-7'"));
    q.Add(QStringLiteral(" AND T_EKRAN = 'KDVORANI' ORDER BY T_KOD"));
    q.Open();
    QStringList seen;
    // First, Eof and Next walk the rows once in result order. After the walk, RecordCount still
    // gives all four rows.
    for (q.First(); !q.Eof(); q.Next())
        seen << q.FieldByName(QStringLiteral("T_KODADI")).AsString();
    EXPECT_EQ(seen, (QStringList{"0", "1", "10", "20"}));
    EXPECT_EQ(q.RecordCount(), 4);
}

// A failed statement raises DbError carrying the server's message, the exact SQL text and the
// server's native error code.
TEST_F(DataTest, FailedStatementReportsServerTextAndStatement) {
    Query& q = data_->UniSQL;
    q.Close();
    q.Clear();
    q.Add(QStringLiteral("SELECT NO_SUCH_COLUMN FROM OS_FIRMA"));
    try {
        q.Open();
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NO_SUCH_COLUMN"))) << e.what();
        EXPECT_EQ(e.statement(), QStringLiteral("SELECT NO_SUCH_COLUMN FROM OS_FIRMA"));
        EXPECT_EQ(e.nativeCode(), 1054);
    }
}

// The client account must be refused schema changes, deletes on OS_FIRMA and writes on the tables
// listed.
TEST_F(DataTest, ClientUserCannotChangeTheSchemaOrReadOnlyTables) {
    const QStringList refused{
        QStringLiteral("DROP TABLE OS_FIRMA"),
        QStringLiteral("DELETE FROM OS_FIRMA"),
        QStringLiteral("UPDATE OS_KULLANICI SET T_AKTIF = 1"),
        QStringLiteral("UPDATE OS_HESAP SET T_HESAP_ADI = 'x'"),
        QStringLiteral("INSERT INTO OS_GENELKOD (T_EKRAN, T_KOD, T_KODADI) VALUES ('X', 1, 'x')"),
    };
    for (const QString& sql : refused) {
        Query& g = data_->UniGonder;
        g.Close();
        g.Clear();
        g.Add(sql);
        // Each must throw DbError; a statement that went through would fail the check.
        EXPECT_THROW(g.Execute(), DbError) << sql.toStdString();
    }
    Query& g = data_->UniGonder;
    g.Close();
    g.Clear();
    // Setting a column to itself changes no data, yet shows the account may update T_HARDID on
    // OS_HESAP.
    g.Add(QStringLiteral("UPDATE OS_HESAP SET T_HARDID = T_HARDID WHERE T_HESAPID = 1"));
    EXPECT_NO_THROW(g.Execute());
}

// A second connect on an open connection returns true and keeps it. Each failure below returns
// false instead of throwing.
TEST_F(DataTest, ConnectKeepsAnOpenConnectionAndFailsQuietly) {
    EXPECT_TRUE(data_->VeritabaniBaglan());
    EXPECT_TRUE(data_->VeritabaniBaglan());
    EXPECT_TRUE(data_->IsConnected());
    data_->Disconnect();

    // The target is global to FrmData, and each change here affects the next connect.
    DbTarget wrong = FrmData::Target();
    wrong.password = QStringLiteral("wrong");
    FrmData::SetTarget(wrong);
    EXPECT_FALSE(data_->VeritabaniBaglan());
    EXPECT_FALSE(data_->IsConnected());

    DbTarget missing = FrmData::Target();
    missing.socket = QStringLiteral("/tmp/tavlora-no-such-server.sock");
    FrmData::SetTarget(missing);
    EXPECT_FALSE(data_->VeritabaniBaglan());

    // A closed TCP port answers at once; the refusal must not throw.
    DbTarget tcp;
    // A default target with only host and port set; port 1 is expected to refuse at once.
    tcp.host = QStringLiteral("127.0.0.1");
    tcp.port = 1;
    FrmData::SetTarget(tcp);
    EXPECT_FALSE(data_->VeritabaniBaglan());
    EXPECT_FALSE(data_->IsConnected());
}

// Open on a closed connection reconnects first. When the server cannot be reached it throws a
// DbError marked as a connection loss.
TEST_F(DataTest, StatementOnClosedConnectionOpensItAgainOrSaysTheServerIsGone) {
    data_->Disconnect();
    Query& q = data_->UniSQL;
    q.Close();
    q.Clear();
    q.Add(QStringLiteral("SELECT 1 X"));
    EXPECT_NO_THROW(q.Open());
    EXPECT_TRUE(data_->IsConnected());

    data_->Disconnect();
    const DbTarget saved = FrmData::Target();
    DbTarget missing = saved;
    missing.socket = QStringLiteral("/tmp/tavlora-no-such-server.sock");
    FrmData::SetTarget(missing);
    try {
        q.Open();
        ADD_FAILURE() << "a statement ran without a server";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isConnectionLoss()) << e.nativeCode();
        // The failed statement was a read, so no write is reported as unfinished.
        EXPECT_FALSE(e.unfinishedWrite());
    }
    EXPECT_THROW(data_->Ping(), DbError);
    // The working target is restored before Ping, which then reaches the server again.
    FrmData::SetTarget(saved);
    EXPECT_NO_THROW(data_->Ping());
}

TEST_F(DataTest, TransactionRollsBackUnlessCommitted) {
    // Each insert uses the same id for T_FIRMAID and for the name "F<id>", so inserting one id
    // twice breaks the key.
    auto insert = [&](int id) {
        Query& g = data_->UniGonder;
        g.Close();
        g.Clear();
        g.Add(QStringLiteral(
            "INSERT INTO OS_FIRMA (T_HESAPID, T_FIRMAID, T_FIRMA_ADI) values(1, :ID, :ADI)"));
        g.Bind(QStringLiteral("ID"), id).Bind(QStringLiteral("ADI"), QStringLiteral("F%1").arg(id));
        g.Execute();
    };
    try {
        // InTransaction runs the unit inside a transaction on the named connection. When the unit
        // throws, it rolls back and the error is passed on.
        InTransaction(FrmData::kConnectionName, [&] {
            insert(1);
            insert(1);  // duplicate key: the first insert must go too
        });
        FAIL() << "duplicate accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isDuplicateKey());
    }
    // The count of 0 shows the first insert was undone along with the failed one.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM OS_FIRMA")).toInt(), 0);

    // A unit that completes is committed, leaving exactly one row.
    InTransaction(FrmData::kConnectionName, [&] { insert(2); });
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM OS_FIRMA")).toInt(), 1);
}

TEST_F(DataTest, DeadlockedUnitIsRunAgainButALockWaitIsNotWaitedOutAgain) {
    // The unit throws what the server would.
    const struct {
        int code;
        int runs;
    } cases[] = {{1213, 2}, {1205, 1}, {1062, 1}};
    for (const auto& c : cases) {
        int runs = 0;
        auto unit = [&] {
            // Only the first run throws, so a second run ends the unit without error.
            if (++runs == 1) throw DbError(QStringLiteral("server text"), QString(), c.code);
        };
        // A single run means the first error reached the caller unchanged.
        if (c.runs == 1)
            EXPECT_THROW(InTransaction(FrmData::kConnectionName, unit), DbError) << c.code;
        else
            EXPECT_NO_THROW(InTransaction(FrmData::kConnectionName, unit)) << c.code;
        EXPECT_EQ(runs, c.runs) << c.code;
    }
    // A deadlock that keeps coming back ends after four runs.
    int runs = 0;
    // Here the unit throws 1213 on every run, and the error is passed on after the last run.
    EXPECT_THROW(InTransaction(FrmData::kConnectionName,
                               [&] {
                                   ++runs;
                                   throw DbError(QStringLiteral("Deadlock"), QString(), 1213);
                               }),
                 DbError);
    // Four runs in all: the first plus three repeats.
    EXPECT_EQ(runs, 4);
}

}  // namespace
