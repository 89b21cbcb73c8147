/*
 * Turns the journals the clients wrote and the rows left in one account into a Findings record.
 * Each client action is one tab-separated journal line, written by JournalLine and read back by
 * ParseJournalLine. Check runs fixed counting queries against the account's tables through the
 * named connection. It then walks the journal to count outcomes, compare each reported save with
 * what the database holds, flag database wording shown to a user, and find clients whose last save
 * did not succeed. FigureLine renders the totals as one line, and every query goes through Count,
 * which stops the process on any failure.
 */
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "stress.h"

namespace tavlora::stress {

// Only key and text are cleaned, because a tab or newline in them would split one entry into extra
// fields or lines; a text "a\tb" is written as "a b".
QString JournalLine(const JournalEntry& e) {
    auto clean = [](QString s) {
        s.replace(QLatin1Char('\t'), QLatin1Char(' '));
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return s;
    };
    return QStringList{e.op, e.status, clean(e.key), clean(e.text)}.join(QLatin1Char('\t'));
}

// The client number is not in the line, so the caller passes it according to which journal file
// the line came from. Missing fields come back empty through value(), so a short line still
// parses.
JournalEntry ParseJournalLine(int client, const QString& line) {
    const QStringList parts = line.split(QLatin1Char('\t'));
    JournalEntry e;
    e.client = client;
    e.op = parts.value(0);
    e.status = parts.value(1);
    e.key = parts.value(2);
    e.text = parts.value(3);
    return e;
}

// Matches any listed word whole and case-insensitively, so "Lock wait timeout exceeded" matches
// while "tables" alone does not.
bool IsRawDatabaseText(const QString& text) {
    // The server's and the driver's own words; a user reads Turkish only.
    static const QRegularExpression raw(
        QStringLiteral("\\b(server|connection|gone away|lost|duplicate entry|data too long|"
                       "deadlock|lock wait|timeout exceeded|table|column|syntax|denied|unknown|"
                       "unable|commit|transaction|QMYSQL|driver|statement)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // The pattern is static, so it is compiled once and reused for every journal text.
    return raw.match(text).hasMatch();
}

QString Findings::FigureLine(const QString& scenario, int clients, int saves,
                             double seconds) const {
    return QStringLiteral(
               "%1: %2 clients x %3 saves | done %4, failed %5, unsure %6 | duplicate ids %7, "
               "counter %8, generated numbers %9, typed numbers %10, invoice sums %11, foreign "
               "lines %12, pending left %13, orphan lines %14, duplicate names %15, lost %16, "
               "phantom %17, raw errors %18, not recovered %19 | %20 s")
        .arg(scenario)
        .arg(clients)
        .arg(saves)
        .arg(done)
        .arg(failed)
        .arg(unsure)
        .arg(duplicateMovementIds)
        .arg(counterMismatch)
        .arg(generatedNumberFaults)
        .arg(typedNumberRepeats)
        .arg(invoiceSumMismatch)
        .arg(foreignLines)
        .arg(leftPendingLines)
        .arg(orphanLines)
        .arg(duplicateNames)
        .arg(lostSaves)
        .arg(phantomSaves)
        .arg(rawErrors)
        .arg(notRecovered)
        .arg(seconds, 0, 'f', 1);
}

namespace {

// Returns the first column of the first row as an integer. A failed prepare or exec, or a query
// with no row, ends the whole process with the error and the SQL, so the figures are never built
// from a partial check.
qint64 Count(const QString& connection, const QString& sql, const QVariantList& values) {
    QSqlQuery q(QSqlDatabase::database(connection));
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec() || !q.next())
        qFatal("check failed: %s\n%s", qPrintable(q.lastError().text()), qPrintable(sql));
    return q.value(0).toLongLong();
}

// Where a save of each kind leaves its key.
QString KeyQuery(const QString& op) {
    if (op == QLatin1String("firma"))
        return QStringLiteral(
            "SELECT COUNT(*) FROM OS_FIRMA WHERE T_HESAPID = ? AND T_FIRMA_ADI = ?");
    if (op == QLatin1String("urun"))
        return QStringLiteral(
            "SELECT COUNT(*) FROM OS_URUN WHERE T_HESAPID = ? AND T_URUN_ADI = ?");
    if (op == QLatin1String("fatura"))
        return QStringLiteral("SELECT COUNT(*) FROM OS_FATURA WHERE T_HESAPID = ? AND T_NOT = ?");
    if (op == QLatin1String("odeme"))
        return QStringLiteral("SELECT COUNT(*) FROM OS_ODEME WHERE T_HESAPID = ? AND T_NOT = ?");
    // Ops with no table here, such as the status toggle, the sign-in and the end line, get an
    // empty query, and Check skips their lookup.
    return QString();
}

}  // namespace

// c names an open connection already switched to the stress database. Each figure below is a count
// restricted to account; the journal walk then adds outcome and per-save findings.
Findings Check(const QString& c, qint64 account, const QVector<JournalEntry>& journal,
               const QList<qint64>& finishedUsers) {
    Findings f;
    const QVariantList acc{account};
    const QVariantList acc2{account, account};
    // Invoice and payment ids share one number space per account. The union lists both, and every
    // id appearing more than once counts as one duplicate, whatever the number of copies.
    f.duplicateMovementIds = int(Count(
        c,
        QStringLiteral("SELECT COUNT(*) FROM (SELECT ID FROM (SELECT T_FATURAID ID FROM OS_FATURA "
                       "WHERE T_HESAPID = ? UNION ALL SELECT T_ODEMEID FROM OS_ODEME WHERE "
                       "T_HESAPID = ?) M GROUP BY ID HAVING COUNT(*) > 1) D"),
        acc2));
    // Yields 1 when the account's counter differs from its highest invoice or payment id, else 0;
    // with no movements the maximum is 0 through IFNULL. A missing account row gives no result
    // row, and Count then stops the process.
    f.counterMismatch = int(Count(
        c,
        QStringLiteral("SELECT H.T_HARDID <> GREATEST("
                       "IFNULL((SELECT MAX(T_FATURAID) FROM OS_FATURA F WHERE F.T_HESAPID = "
                       "H.T_HESAPID), 0), IFNULL((SELECT MAX(T_ODEMEID) FROM OS_ODEME O WHERE "
                       "O.T_HESAPID = H.T_HESAPID), 0)) FROM OS_HESAP H WHERE H.T_HESAPID = ?"),
        acc));
    // Generated numbers run 1, 2, … n without a repeat or a hole.
    f.generatedNumberFaults = int(
        Count(c,
              QStringLiteral("SELECT IFNULL((COUNT(*) - COUNT(DISTINCT T_FATURANO_SAYI)) + "
                             "(MAX(T_FATURANO_SAYI) - COUNT(DISTINCT T_FATURANO_SAYI)), 0) FROM "
                             "OS_FATURA WHERE T_HESAPID = ? AND T_FATURANO_MANUELMI = 1"),
              acc));
    // Each extra copy of a typed number counts: three invoices all typed "S1-1" give 3 − 1 = 2.
    f.typedNumberRepeats = int(
        Count(c,
              QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT T_FATURANO) FROM OS_FATURA WHERE "
                             "T_HESAPID = ? AND T_FATURANO_MANUELMI = 0"),
              acc));
    // Compares each invoice total with the sum of its lines whose T_AKTIF is 1; an invoice without
    // such lines is compared with 0.
    f.invoiceSumMismatch = int(
        Count(c,
              QStringLiteral("SELECT COUNT(*) FROM OS_FATURA F WHERE F.T_HESAPID = ? AND "
                             "F.T_FATURATUTAR <> IFNULL((SELECT SUM(D.T_TOPLAM_TUTAR) FROM "
                             "OS_FATURADETAY D WHERE D.T_HESAPID = F.T_HESAPID AND D.T_FATURAID = "
                             "F.T_FATURAID AND D.T_AKTIF = 1), 0)"),
              acc));
    // <=> is MySQL's NULL-safe equality, so two NULL creators match, while NULL on only one side
    // counts as a foreign line.
    f.foreignLines = int(Count(
        c,
        QStringLiteral("SELECT COUNT(*) FROM OS_FATURADETAY D JOIN OS_FATURA F ON F.T_HESAPID = "
                       "D.T_HESAPID AND F.T_FATURAID = D.T_FATURAID WHERE D.T_HESAPID = ? AND "
                       "NOT (D.T_CREATEUSER <=> F.T_CREATEUSER)"),
        acc));
    // Lines with invoice id 0 and T_AKTIF 2 are pending, not yet saved into an invoice. Only
    // clients that reached their end line are asked, one query each, since a killed client never
    // ran its discard step.
    for (qint64 user : finishedUsers)
        f.leftPendingLines += int(Count(c,
                                        QStringLiteral("SELECT COUNT(*) FROM OS_FATURADETAY WHERE "
                                                       "T_HESAPID = ? AND T_FATURAID = 0 AND "
                                                       "T_AKTIF = 2 AND T_CREATEUSER = ?"),
                                        {account, user}));
    // Pending lines (invoice id 0) are excluded; any other line whose invoice row is absent
    // counts.
    f.orphanLines = int(
        Count(c,
              QStringLiteral("SELECT COUNT(*) FROM OS_FATURADETAY D WHERE D.T_HESAPID = ? AND "
                             "D.T_FATURAID <> 0 AND NOT EXISTS (SELECT 1 FROM OS_FATURA F WHERE "
                             "F.T_HESAPID = D.T_HESAPID AND F.T_FATURAID = D.T_FATURAID)"),
              acc));
    // Sums the company names and product names that occur more than once within the account, each
    // such name counted once.
    f.duplicateNames =
        int(Count(c,
                  QStringLiteral("SELECT COUNT(*) FROM (SELECT T_FIRMA_ADI FROM OS_FIRMA WHERE "
                                 "T_HESAPID = ? GROUP BY T_FIRMA_ADI HAVING COUNT(*) > 1) D"),
                  acc) +
            Count(c,
                  QStringLiteral("SELECT COUNT(*) FROM (SELECT T_URUN_ADI FROM OS_URUN WHERE "
                                 "T_HESAPID = ? GROUP BY T_URUN_ADI HAVING COUNT(*) > 1) D"),
                  acc));

    for (const JournalEntry& e : journal) {
        // Message boxes are not saves. They only feed the raw-text check, and the text is kept for
        // the report.
        if (e.status == QLatin1String("MSG")) {
            if (IsRawDatabaseText(e.text)) {
                ++f.rawErrors;
                f.details << QStringLiteral("client %1 saw: %2").arg(e.client).arg(e.text);
            }
            continue;
        }
        const bool ok = e.status == QLatin1String("OK");
        const bool failed = e.status == QLatin1String("FAIL");
        // Booleans add as 0 or 1, so END and any other status leave the three counters unchanged.
        f.done += ok;
        f.failed += failed;
        f.unsure += e.status == QLatin1String("UNSURE");
        const QString sql = KeyQuery(e.op);
        // UNSURE saves are not looked up, since either outcome is acceptable for them. Entries
        // without a key or without a key table are skipped too.
        if (sql.isEmpty() || e.key.isEmpty() || !(ok || failed)) continue;
        const qint64 found = Count(c, sql, {account, e.key});
        // found counts rows holding this exact key. 0 means a lost save, and 2 or more, a key
        // saved twice, is counted here as well.
        if (ok && found != 1) {
            ++f.lostSaves;
            f.details << QStringLiteral("client %1 %2 '%3' reported saved, found %4")
                             .arg(e.client)
                             .arg(e.op, e.key)
                             .arg(found);
        }
        // A save reported failed but present in the database is a phantom; the report keeps the
        // text the user was shown.
        if (failed && found != 0) {
            ++f.phantomSaves;
            f.details << QStringLiteral("client %1 %2 '%3' reported failed (%4), found")
                             .arg(e.client)
                             .arg(e.op, e.key, e.text);
        }
    }
    // A client reconnects on its own: once the server is back, its saves work again.
    for (qint64 user : finishedUsers) {
        // The status kept is the user's last OK, FAIL or UNSURE line, skipping message boxes and
        // the end line. Journal client numbers equal user ids because the suite numbers both from
        // 1.
        QString last;
        for (const JournalEntry& e : journal)
            if (e.client == user && e.status != QLatin1String("MSG") &&
                e.status != QLatin1String("END"))
                last = e.status;
        // A user with no such line at all ends on an empty status and also counts as not
        // recovered.
        if (last != QLatin1String("OK")) {
            ++f.notRecovered;
            f.details << QStringLiteral("client %1 ended on %2").arg(user).arg(last);
        }
    }
    return f;
}

}  // namespace tavlora::stress
