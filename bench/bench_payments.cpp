// Payments and the company statement on two books of 1,000 companies: 10,000
// and 1,000,000 invoices and payments. The measured company has the same 1,000
// movements in both, so a figure that grows with the book points at a scan.
// Each operation runs through the windows' own code next to the same
// statements run bare (plain QSqlQuery, every value read) on the same connection.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

#include "benchdb.h"
#include "data/frmdata.h"
#include "data/oturum.h"
#include "forms/ekstre.h"
#include "forms/ekstreyaz.h"
#include "forms/ualissatistakip.h"
#include "forms/uodemeislemleri.h"
#include "ui/dateedit.h"
#include "ui/filedialogs.h"

using namespace tavlora;
using tavlora::bench::BenchDb;

namespace {

// Companies per book. The measured one is firm 1; the rest of the book spreads over firms 2 to
// 1000 through 2 + seq % 999.
constexpr int kCompanies = 1000;
// Split evenly: 500 invoices and 500 payments.
constexpr int kOwnMovements = 1000;  // of the measured company, firm 1

// Book accounts: 10,000 and 1,000,000 movements.
qint64 Account(int movements) {
    return movements == 10000 ? 31 : 32;
}

// Fills one book once per database, the seed named 'payments-10000' or 'payments-1000000'.
// Invoices take odd keys and payments even ones, so the largest key equals the movement count.
void SeedBook(int movements) {
    BenchDb& db = BenchDb::Instance();
    if (db.Seeded(QStringLiteral("payments-%1").arg(movements))) return;
    const qint64 a = Account(movements);
    db.Exec(QStringLiteral("USE bench"));
    // T_HARDID starts at the movement count, which is also the largest seeded key. The bare save
    // reads T_HARDID + 1 as its payment key, e.g. 10001 on the 10,000 book, so new keys follow the
    // seeded ones.
    db.Exec(QStringLiteral("INSERT INTO OS_HESAP (T_HESAPID, T_HESAP_ADI, T_ADRES, T_IL, T_HARDID) "
                           "VALUES (%1, 'Defter %2', 'Atatürk Cad. 1', 'İzmir', %3)")
                .arg(a)
                .arg(movements)
                .arg(movements));
    // Names are padded to four digits, so firm 1 is 'Firma 0001', the name inside kCompany.
    db.Exec(QStringLiteral(
                "INSERT INTO OS_FIRMA (T_HESAPID, T_FIRMAID, T_FIRMA_ADI, T_YETKILIADI, T_TEL, "
                "T_MAIL, T_NOT, T_AKTIF) SELECT %1, seq, CONCAT('Firma ', LPAD(seq, 4, '0')), "
                "CONCAT('Yetkili ', seq), '(532) 111 22 33', CONCAT('firma', seq, '@ornek.com'), "
                "'not', 1 FROM seq_1_to_%2")
                .arg(a)
                .arg(kCompanies));
    // The measured company: half invoices, half payments, over about five years.
    const int own = kOwnMovements / 2;
    // Odd keys 1 to 999. Dates step back four days per row modulo 1800, e.g. seq 10 is 40 days ago
    // and seq 450 gives 1800 % 1800 = 0, today. T_TUR alternates with seq % 2.
    db.Exec(
        QStringLiteral(
            "INSERT INTO OS_FATURA (T_HESAPID, T_FATURAID, T_TUR, T_FATURANO, T_FATURATAR, "
            "T_FIRMAID, T_NOT, T_FATURATUTAR) SELECT %1, seq * 2 - 1, seq % 2, CONCAT('F', seq), "
            "CURDATE() - INTERVAL (seq * 4 % 1800) DAY, 1, 'fatura', seq % 997 + 0.25 "
            "FROM seq_1_to_%2")
            .arg(a)
            .arg(own));
    // Even keys 2 to 1000, dated one day before the invoice of the same seq; T_ODEMETURU cycles
    // from 1 to 5.
    db.Exec(QStringLiteral(
                "INSERT INTO OS_ODEME (T_HESAPID, T_ODEMEID, T_FIRMAID, T_TUR, T_ODEMETAR, "
                "T_ODEMETURU, T_ODEMETUTAR, T_NOT) SELECT %1, seq * 2, 1, seq % 2, CURDATE() - "
                "INTERVAL (seq * 4 % 1800 + 1) DAY, 1 + seq % 5, seq % 991 + 0.5, 'ödeme' "
                "FROM seq_1_to_%2")
                .arg(a)
                .arg(own));
    // The rest of the book over the other companies.
    const int rest = (movements - kOwnMovements) / 2;
    // Keys continue after 1000: invoice 1000 + seq * 2 - 1 and payment 1000 + seq * 2. On the
    // 10,000 book rest is (10000 - 1000) / 2 = 4500 of each, so the last payment key is 10000.
    db.Exec(QStringLiteral(
                "INSERT INTO OS_FATURA (T_HESAPID, T_FATURAID, T_TUR, T_FATURANO, T_FATURATAR, "
                "T_FIRMAID, T_NOT, T_FATURATUTAR) SELECT %1, %2 + seq * 2 - 1, seq % 2, "
                "CONCAT('F', %2 + seq), CURDATE() - INTERVAL (seq % 1800) DAY, 2 + seq % %3, "
                "'fatura', seq % 997 + 0.25 FROM seq_1_to_%4")
                .arg(a)
                .arg(kOwnMovements)
                .arg(kCompanies - 1)
                .arg(rest));
    db.Exec(QStringLiteral(
                "INSERT INTO OS_ODEME (T_HESAPID, T_ODEMEID, T_FIRMAID, T_TUR, T_ODEMETAR, "
                "T_ODEMETURU, T_ODEMETUTAR, T_NOT) SELECT %1, %2 + seq * 2, 2 + seq % %3, seq % 2, "
                "CURDATE() - INTERVAL (seq % 1800) DAY, 1 + seq % 5, seq % 991 + 0.5, 'ödeme' "
                "FROM seq_1_to_%4")
                .arg(a)
                .arg(kOwnMovements)
                .arg(kCompanies - 1)
                .arg(rest));
    db.Exec(QStringLiteral("ANALYZE TABLE OS_FIRMA, OS_FATURA, OS_ODEME"));
}

// Connects once and sets the user fields of Oturum. The account is set per benchmark by Book,
// since the two books use different accounts.
struct Client {
    FrmData data;
    Client() {
        if (!data.VeritabaniBaglan()) std::abort();
        Oturum.KullaniciID = 1;
        Oturum.UyariSuresi = 5;
    }
};

Client& TheClient() {
    static Client c;
    return c;
}

// The book of the benchmark's argument, chosen as the session's account.
qint64 Book(const benchmark::State& state) {
    const int movements = static_cast<int>(state.range(0));
    SeedBook(movements);
    TheClient();
    Oturum.HesapID = Account(movements);
    return Oturum.HesapID;
}

void Bare(const QString& sql) {
    QSqlQuery q(TheClient().data.Connection());
    // Forward-only, since rows are read once and in order.
    q.setForwardOnly(true);
    // A failing statement prints its error and text and ends the process, so a failed query is
    // never timed as a result.
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(q.lastError().text()), qPrintable(sql));
        std::abort();
    }
    // The column count is read once; DoNotOptimize on every value keeps each read from being
    // dropped.
    const int n = q.record().count();
    while (q.next())
        for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(q.value(i));
}

// The same, prepared with its values bound, as the program sends statements
// that carry a chosen or typed value (two more round trips than a plain one).
void BarePrepared(const QString& sql, const QVariantList& values) {
    QSqlQuery q(TheClient().data.Connection());
    q.setForwardOnly(true);
    // A statement that does not prepare ends the process with no message.
    if (!q.prepare(sql)) std::abort();
    // Values bind in order, one for each ? placeholder.
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(q.lastError().text()), qPrintable(sql));
        std::abort();
    }
    const int n = q.record().count();
    while (q.next())
        for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(q.value(i));
}

// Gives the text that the '%d.%m.%Y' format of STR_TO_DATE in BareList parses back.
QString DateText(const QDate& d) {
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// findText needs this exact combo text and returns -1 when it is absent.
const QString kCompany = QStringLiteral("Firma 0001 (1)");
// Payments are saved to another company, so the measured one keeps its 1,000.
const QString kSaveCompany = QStringLiteral("Firma 0002 (2)");

// The bare statements of choosing the company: contact and balance by the
// company's key, and the movement list of the range.
QString BareDetail(qint64 a, int firm = 1) {
    return QStringLiteral(
               "SELECT F.T_MAIL, F.T_YETKILIADI, F.T_TEL, F.T_NOT,F.T_FIRMAID,B.KALAN FROM "
               "OS_FIRMA F,VIEW_OS_FIRMA_BORCALACAK B WHERE F.T_HESAPID = %1 AND F.T_AKTIF = 1 "
               "AND F.T_HESAPID = B.T_HESAPID AND F.T_FIRMAID = B.T_FIRMAID AND F.T_FIRMAID = %2")
        .arg(a)
        .arg(firm);
}
// The movement list with literal values, or with placeholders for a prepared run.
QString BareList(qint64 a, const QDate& bas, const QDate& bit, bool prepared = false) {
    // %1 is the account, %2 the range clause and %3 the company. The two-argument arg fills %2 and
    // %3 together, after %1 is replaced.
    const QString range =
        prepared
            ? QStringLiteral(" BETWEEN STR_TO_DATE(?,'%d.%m.%Y') AND STR_TO_DATE(?,'%d.%m.%Y') ")
            : QStringLiteral(
                  " BETWEEN STR_TO_DATE('%1','%d.%m.%Y') AND "
                  "STR_TO_DATE('%2','%d.%m.%Y') ")
                  .arg(DateText(bas), DateText(bit));
    return QStringLiteral(
               "SELECT * FROM (SELECT CASE WHEN F.T_TUR = 0 THEN 'Fatura Girişi' ELSE 'Fatura "
               "Çıkışı' END DURUM, F.T_FATURANO FATURA_NO, F.T_FATURATAR TARIH, F.T_FATURATUTAR "
               "TUTAR, '' ODEME_TURU, F.T_NOT NOT_, F.T_FATURAID ISLEM_ID, F.T_TUR TUR, 1 FATURA "
               "FROM OS_FATURA F WHERE F.T_HESAPID = %1 AND F.T_FIRMAID = %3 AND F.T_AKTIF = 1 AND "
               "F.T_FATURATAR %2 UNION ALL SELECT CASE WHEN O.T_TUR = 0 THEN 'Tedarikçiye Öde' "
               "ELSE 'Tahsilat Yap' END, '', O.T_ODEMETAR, O.T_ODEMETUTAR, G.T_KODADI, O.T_NOT, "
               "O.T_ODEMEID, O.T_TUR, 2 FROM OS_ODEME O LEFT JOIN OS_GENELKOD G ON G.T_HESAPID = "
               "'-7' AND G.T_EKRAN = 'ODEMETURU' AND G.T_KOD = O.T_ODEMETURU WHERE O.T_HESAPID = "
               "%1 AND O.T_FIRMAID = %3 AND O.T_AKTIF = 1 AND O.T_ODEMETAR %2) D ORDER BY TARIH "
               "DESC, ISLEM_ID DESC")
        .arg(a)
        .arg(range, prepared ? QStringLiteral("?") : QStringLiteral("1"));
}
// The statement's heading: account, company and what was owed before the range.
QString BareHeading(qint64 a, const QDate& bas) {
    return QStringLiteral(
               "SELECT H.T_HESAP_ADI, H.T_ADRES, H.T_IL, H.T_ILCE, F.T_FIRMA_ADI, F.T_YETKILIADI, "
               "F.T_TEL, F.T_MAIL, IFNULL((SELECT SUM(IF(T_TUR = 1, T_FATURATUTAR, "
               "-T_FATURATUTAR)) FROM OS_FATURA WHERE T_HESAPID = %1 AND T_FIRMAID = 1 AND T_AKTIF "
               "= 1 AND T_FATURATAR < '%2'), 0) - IFNULL((SELECT SUM(IF(T_TUR = 1, T_ODEMETUTAR, "
               "-T_ODEMETUTAR)) FROM OS_ODEME WHERE T_HESAPID = %1 AND T_FIRMAID = 1 AND T_AKTIF = "
               "1 AND T_ODEMETAR < '%2'), 0) FROM OS_HESAP H, OS_FIRMA F WHERE H.T_HESAPID = %1 "
               "AND F.T_HESAPID = H.T_HESAPID AND F.T_FIRMAID = 1")
        .arg(a)
        .arg(bas.toString(Qt::ISODate));
}

// Builds and shows the statement window and lets pending events run; the caller owns it.
std::unique_ptr<FrmAlisSatisTakip> Statement() {
    auto w = std::make_unique<FrmAlisSatisTakip>();
    w->show();
    QCoreApplication::processEvents();
    return w;
}

// Read once at static initialization, so every benchmark in a run shares the same end date. The
// seeded dates count back from the database's CURDATE().
const QDate kToday = QDate::currentDate();
// Start of the whole-history range, earlier than any seeded movement, all of which lie within 1800
// days of today.
const QDate kEver(2000, 1, 1);

// Choosing the company: contact, balance, and the last 90 days listed.
void BM_PaymentsChooseCompany(benchmark::State& state) {
    Book(state);
    auto w = Statement();
    // at is found once. Setting -1 and then at makes every iteration a real change of selection,
    // since setting the current index again does not change it.
    const int at = w->ComboFirma->findText(kCompany);
    for (auto _ : state) {
        w->ComboFirma->setCurrentIndex(-1);
        w->ComboFirma->setCurrentIndex(at);
    }
    // Read after the loop: the rows the last choice listed.
    state.counters["rows"] = w->GridHareket()->model()->rowCount();
}
BENCHMARK(BM_PaymentsChooseCompany)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_PaymentsChooseCompanyBare(benchmark::State& state) {
    const qint64 a = Book(state);
    for (auto _ : state) {
        Bare(BareDetail(a));
        // By the seeded dates, 45 invoices and 45 payments of firm 1 fall in the last 90 days: 90
        // rows.
        Bare(BareList(a, kToday.addDays(-90), kToday));
    }
}
BENCHMARK(BM_PaymentsChooseCompanyBare)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Listing a range: 90 days and the whole history (all 1,000 movements).
void BM_PaymentsList(benchmark::State& state) {
    Book(state);
    auto w = Statement();
    w->ComboFirma->setCurrentIndex(w->ComboFirma->findText(kCompany));
    // range(1) picks the start: 0 gives the last 90 days, 1 gives kEver and so all 1,000 movements
    // of firm 1. Company and start are set once; only BtnSorgulaClick is timed.
    w->DateBas->SetDate(state.range(1) == 0 ? kToday.addDays(-90) : kEver);
    for (auto _ : state) w->BtnSorgulaClick();
    state.counters["rows"] = w->GridHareket()->model()->rowCount();
}
BENCHMARK(BM_PaymentsList)
    ->ArgsProduct({{10000, 1000000}, {0, 1}})
    ->ArgNames({"book", "whole"})
    ->Unit(benchmark::kMillisecond);

void BM_PaymentsListBare(benchmark::State& state) {
    const qint64 a = Book(state);
    const QDate bas = state.range(1) == 0 ? kToday.addDays(-90) : kEver;
    for (auto _ : state) Bare(BareList(a, bas, kToday));
}
BENCHMARK(BM_PaymentsListBare)
    ->ArgsProduct({{10000, 1000000}, {0, 1}})
    ->ArgNames({"book", "whole"})
    ->Unit(benchmark::kMillisecond);

void BM_PaymentsListBarePrepared(benchmark::State& state) {
    const qint64 a = Book(state);
    const QDate bas = state.range(1) == 0 ? kToday.addDays(-90) : kEver;
    const QString sql = BareList(a, bas, kToday, true);
    // Values in placeholder order: company, start and end for the invoices, then the same three
    // for the payments.
    const QVariantList values{QStringLiteral("1"), DateText(bas), DateText(kToday),
                              QStringLiteral("1"), DateText(bas), DateText(kToday)};
    for (auto _ : state) BarePrepared(sql, values);
}
BENCHMARK(BM_PaymentsListBarePrepared)
    ->ArgsProduct({{10000, 1000000}, {0, 1}})
    ->ArgNames({"book", "whole"})
    ->Unit(benchmark::kMillisecond);

// Saving a payment: the locked save, then the list, the balance and the list
// again as the window reloads them.
void BM_PaymentsSave(benchmark::State& state) {
    Book(state);
    auto w = std::make_unique<FrmOdemeIslemleri>();
    w->show();
    QCoreApplication::processEvents();
    // Company, ComboIslemTuru index 1, ComboOdemeTuru index 0 and today's date are set once. Each
    // iteration retypes the amount, written with a comma, and saves. Firm 2 gains a payment per
    // iteration, so its lists grow.
    w->ComboFirma->setCurrentIndex(w->ComboFirma->findText(kSaveCompany));
    w->ComboIslemTuru->setCurrentIndex(1);
    w->ComboOdemeTuru->setCurrentIndex(0);
    w->DateOdemeTar->SetDate(kToday);
    for (auto _ : state) {
        w->E_Fiyat->setText(QStringLiteral("10,00"));
        w->BtnKaydetClick();
    }
}
BENCHMARK(BM_PaymentsSave)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Firm 2's active payments of the last 90 days, newest first. Dates are in ISO form here, unlike
// the dd.MM.yyyy text of BareList.
QString BarePaymentList(qint64 a) {
    return QStringLiteral(
               "SELECT O.T_ODEMETAR, CASE WHEN O.T_TUR = 0 THEN 'Tedarikçiye Öde' ELSE 'Tahsilat "
               "Yap' END DURUM, O.T_ODEMETUTAR, G.T_KODADI ODEME_SEKLI, O.T_NOT, O.T_EVRAKDOLUMU, "
               "O.T_TUR FROM OS_ODEME O LEFT JOIN OS_GENELKOD G ON G.T_HESAPID = '-7' AND "
               "G.T_EKRAN ='ODEMETURU' AND G.T_KOD = O.T_ODEMETURU WHERE O.T_HESAPID = %1 AND "
               "O.T_AKTIF = 1 AND O.T_ODEMETAR BETWEEN '%2' AND '%3' AND O.T_FIRMAID = 2 ORDER BY "
               "O.T_ODEMETAR DESC, O.T_ODEMEID DESC")
        .arg(a)
        .arg(kToday.addDays(-90).toString(Qt::ISODate), kToday.toString(Qt::ISODate));
}

void BM_PaymentsSaveBare(benchmark::State& state) {
    const qint64 a = Book(state);
    QSqlDatabase db = TheClient().data.Connection();
    for (auto _ : state) {
        // One transaction: lock the account row, take T_HARDID + 1 as the key, insert, write the
        // key back, commit. Then the payment list, firm 2's detail and the list again.
        db.transaction();
        Bare(QStringLiteral("SELECT T_HESAPID FROM OS_HESAP WHERE T_HESAPID = %1 FOR UPDATE")
                 .arg(a));
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT T_HARDID + 1, (SELECT T_KOD FROM OS_GENELKOD WHERE T_HESAPID "
                              "= '-7' AND T_EKRAN = 'ODEMETURU' AND T_KODADI = 'Nakit') FROM "
                              "OS_HESAP WHERE T_HESAPID = %1")
                   .arg(a));
        q.next();
        // On a fresh 10,000 book this is 10001. The write-back below makes the next iteration read
        // 10002.
        const qint64 id = q.value(0).toLongLong();
        // Bare works for INSERT and UPDATE too: they return no columns and no rows, so only exec
        // is timed.
        Bare(QStringLiteral("INSERT INTO OS_ODEME (T_HESAPID,T_ODEMEID,T_FIRMAID,T_TUR,T_ODEMETAR,"
                            "T_ODEMETURU,T_ODEMETUTAR,T_EVRAKDOLUMU,T_NOT,T_AKTIF,T_CREATEUSER) "
                            "VALUES (%1, %2, '2', 1, CURDATE(), 1, 10, 0, '', 1, 1)")
                 .arg(a)
                 .arg(id));
        Bare(QStringLiteral("UPDATE OS_HESAP SET T_HARDID = %1 WHERE T_HESAPID = %2")
                 .arg(id)
                 .arg(a));
        db.commit();
        Bare(BarePaymentList(a));
        Bare(BareDetail(a, 2));
        Bare(BarePaymentList(a));
    }
}
BENCHMARK(BM_PaymentsSaveBare)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The statement of the whole history (1,000 movements and more) read for export.
void BM_PaymentsStatementRead(benchmark::State& state) {
    const qint64 a = Book(state);
    for (auto _ : state) {
        // Reads firm 1's statement of account a over kEver to today through EkstreOku; the bare
        // pair reads the same range with BareHeading and BareList.
        const Ekstre e = EkstreOku(a, 1, kEver, kToday);
        state.counters["rows"] = e.satirlar.size();
    }
}
BENCHMARK(BM_PaymentsStatementRead)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_PaymentsStatementReadBare(benchmark::State& state) {
    const qint64 a = Book(state);
    for (auto _ : state) {
        Bare(BareHeading(a, kEver));
        Bare(BareList(a, kEver, kToday));
    }
}
BENCHMARK(BM_PaymentsStatementReadBare)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Writing the 1,000-movement statement: PDF and Excel.
void BM_PaymentsStatementWrite(benchmark::State& state) {
    const qint64 a = Book(state);
    // Read once, outside the loop, so only the writing is timed. range(1) 0 writes PDF and 1
    // writes Excel, each iteration into the same file of a temporary directory removed when dir
    // leaves scope.
    const Ekstre e = EkstreOku(a, 1, kEver, kToday);
    QTemporaryDir dir;
    for (auto _ : state) {
        if (state.range(1) == 0)
            EkstrePdfYaz(e, dir.filePath(QStringLiteral("e.pdf")));
        else
            EkstreXlsxYaz(e, dir.filePath(QStringLiteral("e.xlsx")));
    }
    state.counters["rows"] = e.satirlar.size();
}
BENCHMARK(BM_PaymentsStatementWrite)
    ->ArgsProduct({{10000}, {0, 1}})
    ->ArgNames({"book", "xlsx"})
    ->Unit(benchmark::kMillisecond);

// From start to one customer's statement at 10,000 invoices: the window
// opened (company list), the customer chosen (contact, balance, list) and the
// statement written as a PDF.
void BM_PaymentsStartToStatement(benchmark::State& state) {
    Book(state);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ekstre.pdf"));
    // The handler returns a fixed path in the temporary directory to P_EkstrePdfClick. It holds
    // path by reference, which stays valid because the previous handler is put back before path
    // goes out of scope.
    auto previous =
        SetSaveFileHandler([&](const QString&, const QString&, const QString&) { return path; });
    for (auto _ : state) {
        // A new window per iteration, so opening it with its company list is timed, as are the
        // choice and the PDF write.
        auto w = Statement();
        w->ComboFirma->setCurrentIndex(w->ComboFirma->findText(kCompany));
        w->DateBas->SetDate(kToday.addDays(-90));
        w->P_EkstrePdfClick();
    }
    SetSaveFileHandler(std::move(previous));
}
BENCHMARK(BM_PaymentsStartToStatement)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
