// Companies and products windows on an account of 100,000 companies and
// 100,000 products: each operation through the window's own code, next to the
// same statements run bare (plain QSqlQuery, every value read) on the same
// connection. Memory: the process's resident size with a full list shown.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <cstdio>

#include "benchdb.h"
#include "data/frmdata.h"
#include "data/oturum.h"
#include "forms/ufirmaislemleri.h"
#include "forms/ustokkarti.h"

using namespace tavlora;
using tavlora::bench::BenchDb;

namespace {

// Row count of both seeded tables; the seeding statements select from seq_1_to_%1 filled with this
// number, so keys run from 1 to 100,000.
constexpr int kRows = 100000;

// Fixture shared by every benchmark. It seeds account 11 once per database, connects the data
// module and fills the global Oturum the windows run under. It is built only through TheClient.
struct Client {
    FrmData data;
    Client() {
        BenchDb& db = BenchDb::Instance();
        // When Seeded reports the masterdata seed as done, the whole insert block is skipped, so a
        // reused bench database is not filled twice.
        if (!db.Seeded(QStringLiteral("masterdata"))) {
            db.Exec(QStringLiteral("USE bench"));
            // INSERT IGNORE keeps this statement from failing when account 11 already exists.
            db.Exec(QStringLiteral(
                "INSERT IGNORE INTO OS_HESAP (T_HESAPID, T_HESAP_ADI) VALUES (11, 'Kalabalık')"));
            // One company per sequence value. Every tenth (seq % 10 = 0) gets T_AKTIF 0, so 10,000
            // are inactive and the active list holds 90,000. Names are padded to six digits, e.g.
            // seq 123 gives 'Firma 000123', so name order follows key order.
            db.Exec(
                QStringLiteral(
                    "INSERT INTO OS_FIRMA (T_HESAPID, T_FIRMAID, T_FIRMA_ADI, T_YETKILIADI, T_TEL, "
                    "T_MAIL, "
                    "T_ADRES, T_IL, T_ILCE, T_VERGIN, T_VERGID, T_NOT, T_AKTIF, T_CREATEUSER) "
                    "SELECT 11, seq, CONCAT('Firma ', LPAD(seq, 6, '0')), CONCAT('Yetkili ', seq), "
                    "CONCAT('(532) ', LPAD(seq % 1000, 3, '0'), ' 45 67'), CONCAT('firma', seq, "
                    "'@ornek.com'), "
                    "CONCAT('Atatürk Cad. No: ', seq), 'İstanbul', 'Kadıköy', LPAD(seq, 10, '0'), "
                    "'Kadıköy VD', "
                    "'not', IF(seq % 10 = 0, 0, 1), 1 FROM seq_1_to_%1")
                    .arg(kRows));
            // Products follow the same pattern, traced for seq 3: T_BIRIMI is 1 + 3 % 6 = 4.
            // T_KDVORAN is ELT(1 + 3 % 4) = '20'. T_SON_ALIS is NULL because 3 % 3 = 0, and the
            // list reads it through NVL as 0. Every tenth product is inactive.
            db.Exec(QStringLiteral("INSERT INTO OS_URUN (T_HESAPID, T_URUNID, T_URUN_ADI, "
                                   "T_BIRIMI, T_KDVORAN, T_SON_ALIS, "
                                   "T_SON_SATIS, T_NOT, T_AKTIF, T_CREATEUSER) "
                                   "SELECT 11, seq, CONCAT('Ürün ', LPAD(seq, 6, '0')), 1 + seq % "
                                   "6, ELT(1 + seq % 4, '0', '1', "
                                   "'10', '20'), IF(seq % 3 = 0, NULL, seq % 5000 + 0.5), seq % "
                                   "7000 + 0.75, 'not', "
                                   "IF(seq % 10 = 0, 0, 1), 1 FROM seq_1_to_%1")
                        .arg(kRows));
            // Refreshes table statistics after the bulk load, so the measured queries are planned
            // from the real row counts.
            db.Exec(QStringLiteral("ANALYZE TABLE OS_FIRMA, OS_URUN"));
        }
        // No benchmark can run without the connection, so a failed connect ends the process.
        if (!data.VeritabaniBaglan()) std::abort();
        // Oturum is global state read outside this file; HesapID 11 matches the seeded account and
        // the literal 11 written into the bare statements.
        Oturum.HesapID = 11;
        Oturum.KullaniciID = 1;
        Oturum.UyariSuresi = 5;
        Oturum.RenkPasif = QStringLiteral("#d9d9d9");
    }
};

// A function-local static: the first call seeds and connects, later calls return the same client,
// which lives until the process exits.
Client& TheClient() {
    static Client c;
    return c;
}

// The statement alone: run it and read every value of every row.
void Bare(const QString& sql) {
    bench::ReadAll(TheClient().data.Connection(), sql);
}

// %1 takes an extra filter clause. An empty QString gives the full list, 'AND F.T_AKTIF = 1' gives
// the active list, and an added LIKE clause gives the search.
const QString kCompanyList = QStringLiteral(
    " SELECT  "
    "F.T_FIRMAID,F.T_FIRMA_ADI,F.T_YETKILIADI,F.T_TEL,F.T_MAIL,F.T_ADRES,F.T_IL,F.T_ILCE,F.T_"
    "VERGIN,"
    "F.T_VERGID,F.T_NOT,F.T_AKTIF  FROM OS_FIRMA F  WHERE F.T_HESAPID  = 11 %1 ORDER BY "
    "F.T_FIRMA_ADI ASC ");
// The unit's name is given by the window from the code list it holds.
const QString kProductList = QStringLiteral(
    " SELECT U.T_URUNID,U.T_URUN_ADI,U.T_BIRIMI,U.T_KDVORAN,NVL(U.T_SON_ALIS,0)T_SON_ALIS "
    ",NVL(U.T_SON_SATIS,0)T_SON_SATIS,U.T_NOT,U.T_AKTIF FROM OS_URUN U WHERE U.T_HESAPID  = "
    "11 %1 "
    "ORDER BY  U.T_URUN_ADI ASC");
// The same list with the unit's name joined from the code list for every row,
// as the window read it before: the yardstick of what the join cost.
const QString kProductListJoined = QStringLiteral(
    " SELECT U.T_URUNID,U.T_URUN_ADI,B.T_KODADI BIRIMI,U.T_KDVORAN,NVL(U.T_SON_ALIS,0)T_SON_ALIS "
    ",NVL(U.T_SON_SATIS,0)T_SON_SATIS,U.T_NOT,U.T_AKTIF FROM OS_URUN U LEFT JOIN OS_GENELKOD B ON "
    "B.T_HESAPID = '-7' AND B.T_EKRAN = 'STOKBIRIM' AND U.T_BIRIMI = B.T_KOD WHERE U.T_HESAPID  = "
    "11 %1 "
    "ORDER BY  U.T_URUN_ADI ASC");

// The window is destroyed when the returned unique_ptr leaves scope. In the open benchmarks that
// happens inside each iteration, so both building and teardown are timed.
template <typename Window>
std::unique_ptr<Window> Shown() {
    TheClient();  // the data module and the seeded account come first
    auto w = std::make_unique<Window>();
    w->show();
    // Lets the events queued by show() run before the caller reads or drives the window.
    QCoreApplication::processEvents();
    return w;
}

// Reads the VmRSS line of /proc/self/status, e.g. 'VmRSS:   524288 kB'. mid(6) drops the label,
// trimmed() the padding, and the first space-separated token, 524288, is the size in kilobytes.
// Returns 0 if no such line is found.
long ResidentKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Opening: the window with its full list of active rows (90,000), all columns off the filter.
void BM_CompaniesOpen(benchmark::State& state) {
    // Seeding and connecting happen before the first timed iteration, so they stay out of the
    // figure.
    TheClient();
    for (auto _ : state) {
        // A new window on every iteration, so the opening, the list load and the destruction are
        // all timed.
        auto w = Shown<FrmFirmaIslemleri>();
        w->CheckAktifleriGoster->setChecked(false);  // the whole 100,000
        QCoreApplication::processEvents();
        // Each iteration overwrites both counters, so the last one's values are reported. rss_mb
        // turns kilobytes into megabytes, e.g. 524288 / 1024.0 = 512.0.
        state.counters["rows"] = w->Grid()->model()->rowCount();
        state.counters["rss_mb"] = ResidentKb() / 1024.0;
    }
}
// Five fixed iterations instead of a count picked by the library, since each one loads the whole
// list.
BENCHMARK(BM_CompaniesOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

// Bare counterpart of BM_CompaniesOpen: the active list (90,000 rows) and then the full list
// (100,000), in the order the window shows them.
void BM_CompaniesOpenBare(benchmark::State& state) {
    TheClient();
    for (auto _ : state) {
        Bare(kCompanyList.arg(QStringLiteral("AND F.T_AKTIF = 1")));
        Bare(kCompanyList.arg(QString()));
    }
}
BENCHMARK(BM_CompaniesOpenBare)->Unit(benchmark::kMillisecond)->Iterations(5);

// The window is built once, outside the timed loop; each iteration reruns only the search with the
// typed text.
void BM_CompaniesSearch(benchmark::State& state) {
    auto w = Shown<FrmFirmaIslemleri>();
    w->E_Ara->setText(QStringLiteral("Firma 0123"));
    for (auto _ : state) w->BtnFirmaGetirClick();
}
BENCHMARK(BM_CompaniesSearch)->Unit(benchmark::kMillisecond);

// With six-digit names, '%Firma 0123%' matches only the seeded seq 12300 to 12399. Of these 100
// companies the ten multiples of ten are inactive, so 90 rows come back.
void BM_CompaniesSearchBare(benchmark::State& state) {
    TheClient();
    for (auto _ : state)
        Bare(kCompanyList.arg(
            QStringLiteral("AND F.T_AKTIF = 1 AND F.T_FIRMA_ADI like ('%Firma 0123%') ")));
}
BENCHMARK(BM_CompaniesSearchBare)->Unit(benchmark::kMillisecond);

// Saving a new company: checks, the locked write and the list reloaded (search kept).
void BM_CompaniesSave(benchmark::State& state) {
    auto w = Shown<FrmFirmaIslemleri>();
    w->E_Ara->setText(QStringLiteral("Yeni Firma"));
    static int n = 0;
    for (auto _ : state) {
        w->E_Adi->setText(QStringLiteral("Yeni Firma %1").arg(++n));
        w->E_Tel->setText(QStringLiteral("212%1").arg(n, 7, 10, QLatin1Char('0')));
        w->BtnKaydetClick();
    }
}
BENCHMARK(BM_CompaniesSave)->Unit(benchmark::kMillisecond);

// Bare save. The check runs once before the transaction and once after the account row is locked.
// Then the insert takes MAX+1 as its key in the same statement, the transaction commits and the
// 'Yeni Firma' list is reloaded.
void BM_CompaniesSaveBare(benchmark::State& state) {
    TheClient();
    static int n = 0;
    for (auto _ : state) {
        ++n;
        // Reads the next company key, the count of companies already named 'Bare n' and the name
        // of one holding phone 'x n'. NVL makes the first key 1 for an account with no companies.
        const QString check = QStringLiteral(
            " SELECT  NVL((SELECT MAX(F.T_FIRMAID)+1 FROM OS_FIRMA F WHERE F.T_HESAPID = "
            "H.T_HESAPID),1) NEWFIRMAID, "
            " (SELECT COUNT(FF.T_FIRMAID) FROM OS_FIRMA FF WHERE FF.T_HESAPID = H.T_HESAPID AND "
            "FF.T_FIRMAID <> '' "
            "AND FF.T_FIRMA_ADI ='Bare %1' ) FIRMA_ADIVARMI,  (SELECT MAX(K.T_FIRMA_ADI) FROM "
            "OS_FIRMA K WHERE "
            "K.T_HESAPID = H.T_HESAPID AND K.T_FIRMAID <> '' AND K.T_TEL IS NOT NULL AND K.T_TEL = "
            "'x%1') "
            "TELNO_VARMI  FROM OS_HESAP H  WHERE H.T_HESAPID  = 11");
        Bare(check.arg(n));
        QSqlQuery q(TheClient().data.Connection());
        QSqlQuery(TheClient().data.Connection()).exec(QStringLiteral("START TRANSACTION"));
        // FOR UPDATE holds the account row's lock until COMMIT; another transaction locking the
        // same row waits here, before its own MAX+1 read.
        Bare(QStringLiteral("SELECT T_HESAPID FROM OS_HESAP WHERE T_HESAPID = 11 FOR UPDATE"));
        Bare(check.arg(n));
        if (!q.exec(QStringLiteral(
                        "INSERT INTO OS_FIRMA (T_HESAPID,T_FIRMAID,T_FIRMA_ADI,T_TEL) SELECT 11, "
                        "MAX(T_FIRMAID)+1, 'Bare %1', 'x%1' FROM OS_FIRMA WHERE T_HESAPID = 11")
                        .arg(n))) {
            // SkipWithError marks the run as failed with the database's message, and break leaves
            // the loop at once.
            state.SkipWithError(qPrintable(q.lastError().text()));
            break;
        }
        QSqlQuery(TheClient().data.Connection()).exec(QStringLiteral("COMMIT"));
        Bare(kCompanyList.arg(
            QStringLiteral("AND F.T_AKTIF = 1 AND F.T_FIRMA_ADI like ('%Yeni Firma%') ")));
    }
}
BENCHMARK(BM_CompaniesSaveBare)->Unit(benchmark::kMillisecond);

// Deactivating and activating a row of the full list, which is then reloaded.
template <typename Window>
void Activate(benchmark::State& state) {
    // Works on the full list, inactive rows included, so the row stays listed after it is
    // deactivated. Each iteration selects the second row, runs PopupHazirla, then deactivates it
    // if P_PasifEt is enabled and activates it otherwise.
    auto w = Shown<Window>();
    w->CheckAktifleriGoster->setChecked(false);
    for (auto _ : state) {
        w->Grid()->setCurrentIndex(w->Grid()->model()->index(1, 1));
        w->PopupHazirla();
        if (w->P_PasifEt->isEnabled())
            w->P_PasifEtClick();
        else
            w->P_AktifEtClick();
    }
}

// ++n % 2 alternates the written value: 1 on the first iteration, 0 on the second, and so on. Each
// write is followed by the given list. n is local, so every run starts by writing 1.
void ActivateBare(benchmark::State& state, const QString& update, const QString& list) {
    TheClient();
    int n = 0;
    for (auto _ : state) {
        QSqlQuery(TheClient().data.Connection()).exec(update.arg(++n % 2));
        Bare(list);
    }
}

void BM_CompaniesActivate(benchmark::State& state) {
    Activate<FrmFirmaIslemleri>(state);
}
BENCHMARK(BM_CompaniesActivate)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CompaniesActivateBare(benchmark::State& state) {
    // Toggles company key 2 and reloads the full unfiltered list, as the window does with the full
    // list shown.
    ActivateBare(
        state,
        QStringLiteral("update OS_FIRMA set T_AKTIF = %1 where T_HESAPID = 11 and T_FIRMAID ='2'"),
        kCompanyList.arg(QString()));
}
BENCHMARK(BM_CompaniesActivateBare)->Unit(benchmark::kMillisecond)->Iterations(10);

// Unlike the companies benchmark, this keeps the window's default list, which holds the 90,000
// active products.
void BM_ProductsOpen(benchmark::State& state) {
    TheClient();
    for (auto _ : state) {
        auto w = Shown<FrmStokKarti>();
        if (w->Grid()->model()->rowCount() == 0) w->FormActivate();  // no activation offscreen
        state.counters["rows"] = w->Grid()->model()->rowCount();
        state.counters["rss_mb"] = ResidentKb() / 1024.0;
    }
}
BENCHMARK(BM_ProductsOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

// Three OS_GENELKOD reads under T_HESAPID '-7': two name lists by T_EKRAN and the STOKBIRIM
// code-to-name list. Then comes the active product list without the join.
void BM_ProductsOpenBare(benchmark::State& state) {
    TheClient();
    for (auto _ : state) {
        Bare(
            QStringLiteral("SELECT B.T_KODADI FROM OS_GENELKOD B WHERE B.T_HESAPID = '-7' AND "
                           "B.T_AKTIF = 1 AND B.T_EKRAN = 'STOKBIRIM'"));
        Bare(
            QStringLiteral("SELECT B.T_KODADI FROM OS_GENELKOD B WHERE B.T_HESAPID = '-7' AND "
                           "B.T_AKTIF = 1 AND B.T_EKRAN = 'KDVORANI'"));
        Bare(
            QStringLiteral("SELECT B.T_KOD, B.T_KODADI FROM OS_GENELKOD B WHERE B.T_HESAPID = '-7' "
                           "AND B.T_EKRAN = 'STOKBIRIM'"));
        Bare(kProductList.arg(QStringLiteral("AND U.T_AKTIF = 1")));
    }
}
BENCHMARK(BM_ProductsOpenBare)->Unit(benchmark::kMillisecond)->Iterations(5);

// Pairs with BM_ProductsListBare; the two differ only in joining the unit name instead of reading
// T_BIRIMI.
void BM_ProductsListBareJoined(benchmark::State& state) {
    TheClient();
    for (auto _ : state) Bare(kProductListJoined.arg(QStringLiteral("AND U.T_AKTIF = 1")));
}
BENCHMARK(BM_ProductsListBareJoined)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ProductsListBare(benchmark::State& state) {
    TheClient();
    for (auto _ : state) Bare(kProductList.arg(QStringLiteral("AND U.T_AKTIF = 1")));
}
BENCHMARK(BM_ProductsListBare)->Unit(benchmark::kMillisecond)->Iterations(5);

// As with companies, the window is built once and only the search is timed.
void BM_ProductsSearch(benchmark::State& state) {
    auto w = Shown<FrmStokKarti>();
    w->E_Ara->setText(QStringLiteral("Ürün 0123"));
    for (auto _ : state) w->BtnUrunGetirClick();
}
BENCHMARK(BM_ProductsSearch)->Unit(benchmark::kMillisecond);

// '%Ürün 0123%' matches seeded seq 12300 to 12399; without the ten inactive ones, 90 rows.
void BM_ProductsSearchBare(benchmark::State& state) {
    TheClient();
    for (auto _ : state)
        Bare(kProductList.arg(
            QStringLiteral("AND U.T_AKTIF = 1 AND U.T_URUN_ADI like ('%Ürün 0123%') ")));
}
BENCHMARK(BM_ProductsSearchBare)->Unit(benchmark::kMillisecond);

// Same toggle of the second row of the full list, on the products window.
void BM_ProductsActivate(benchmark::State& state) {
    Activate<FrmStokKarti>(state);
}
BENCHMARK(BM_ProductsActivate)->Unit(benchmark::kMillisecond)->Iterations(10);

// Toggles product key 2 and reloads the full unfiltered product list.
void BM_ProductsActivateBare(benchmark::State& state) {
    ActivateBare(
        state,
        QStringLiteral("update OS_URUN set T_AKTIF = %1 where T_HESAPID = 11 and T_URUNID ='2'"),
        kProductList.arg(QString()));
}
BENCHMARK(BM_ProductsActivateBare)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

namespace {
// The program's query object alone on the full list (no window).
void BM_QueryOpenCompanyList(benchmark::State& state) {
    TheClient();
    Query& q = TheClient().data.UniBosta;
    for (auto _ : state) {
        q.Close();
        q.Clear();
        q.Add(kCompanyList.arg(QString()));
        q.Open();
    }
}
BENCHMARK(BM_QueryOpenCompanyList)->Unit(benchmark::kMillisecond)->Iterations(5);

// Bare yardstick for BM_QueryOpenCompanyList, on the same statement.
void BM_BareCompanyList(benchmark::State& state) {
    TheClient();
    for (auto _ : state) Bare(kCompanyList.arg(QString()));
}
BENCHMARK(BM_BareCompanyList)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace
