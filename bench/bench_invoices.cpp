// The invoice entry window on an account of 10,000 companies and 100,000
// products, once with 10,000 and once with 1,000,000 saved invoice lines: each
// operation through the window's own code next to its statements run bare
// (plain QSqlQuery, every value read) on the same connection.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

#include "benchdb.h"
#include "data/frmdata.h"
#include "data/oturum.h"
#include "forms/ualissatisislemleri.h"
#include "ui/dateedit.h"
#include "ui/dialogs.h"
#include "ui/picklist.h"

using namespace tavlora;
using tavlora::bench::BenchDb;

namespace {

// These are companies and products per account; kUser owns every seeded and pending row.
constexpr int kCompanies = 10000;
constexpr int kProducts = 100000;
constexpr int kUser = 1;

// The account holding `lines` saved invoice lines (ten per invoice).
int Account(int lines) {
    // Accounts 31 and 32 keep the two data sizes apart; any count from one million up maps to 32.
    return lines >= 1000000 ? 32 : 31;
}

void Seed(int lines) {
    BenchDb& db = BenchDb::Instance();
    // Each line count is seeded once under its own name.
    const QString name = QStringLiteral("invoices%1").arg(lines);
    if (db.Seeded(name)) return;
    const int a = Account(lines);
    db.Exec(QStringLiteral("USE bench"));
    // T_HARDID is set to the last seeded invoice id, so an id taken as T_HARDID+1 follows them;
    // e.g. 10,000 lines give 1,000 invoices and a next id of 1,001.
    db.Exec(QStringLiteral("INSERT IGNORE INTO OS_HESAP (T_HESAPID, T_HESAP_ADI, T_HARDID) "
                           "VALUES (%1, 'Fatura %2', %3)")
                .arg(a)
                .arg(lines)
                .arg(lines / 10));
    // Names are zero-padded to five digits, e.g. "Firma 00042", which the pick benchmarks rebuild.
    db.Exec(QStringLiteral("INSERT INTO OS_FIRMA (T_HESAPID, T_FIRMAID, T_FIRMA_ADI, T_AKTIF) "
                           "SELECT %1, seq, CONCAT('Firma ', LPAD(seq, 5, '0')), 1 "
                           "FROM seq_1_to_%2")
                .arg(a)
                .arg(kCompanies));
    // Units cycle from 1 to 6, and ELT cycles the VAT rate through four values.
    db.Exec(QStringLiteral("INSERT INTO OS_URUN (T_HESAPID, T_URUNID, T_URUN_ADI, T_BIRIMI, "
                           "T_KDVORAN, T_AKTIF) SELECT %1, seq, CONCAT('Ürün ', LPAD(seq, 6, "
                           "'0')), 1 + seq % 6, ELT(1 + seq % 4, '0', '1', '10', '20'), 1 "
                           "FROM seq_1_to_%2")
                .arg(a)
                .arg(kProducts));
    db.Exec(QStringLiteral(
                "INSERT INTO OS_FATURA (T_HESAPID, T_FATURAID, T_TUR, T_FATURANO, "
                "T_FATURANO_MANUELMI, T_FATURATAR, T_FIRMAID, T_FATURATUTAR, T_AKTIF, "
                "T_CREATEUSER) SELECT %1, seq, seq % 2, seq, 1, '2025-01-01' + INTERVAL seq % "
                "365 DAY, 1 + seq % %2, 120, 1, %3 FROM seq_1_to_%4")
                .arg(a)
                .arg(kCompanies)
                .arg(kUser)
                .arg(lines / 10));
    db.Exec(QStringLiteral(
                "INSERT INTO OS_FATURADETAY (T_HESAPID, T_FATURAID, T_SIRA, T_URUNID, T_MIKTAR, "
                "T_BIRIMI, T_BIRIM_FIYAT, T_KDVORAN, T_TUTAR, T_KDV_TUTAR, T_TOPLAM_TUTAR, "
                "T_AKTIF, T_CREATEUSER) SELECT %1, 1 + (seq - 1) DIV 10, 1 + (seq - 1) MOD 10, "
                "1 + seq % %2, 1, 1, 10, 20, 10, 2, 12, 1, %3 FROM seq_1_to_%4")
                .arg(a)
                .arg(kProducts)
                .arg(kUser)
                .arg(lines));
    db.Exec(QStringLiteral("ANALYZE TABLE OS_FIRMA, OS_URUN, OS_FATURA, OS_FATURADETAY"));
}

// Seeds, connects a single static FrmData when no instance exists, then sets the session account
// and user. The first call also installs a handler that answers Yes, so the window's questions
// never wait for a click.
void Session(int lines) {
    Seed(lines);
    if (!FrmData::Instance()) {
        static FrmData data;
        if (!data.VeritabaniBaglan()) std::abort();
    }
    Oturum.HesapID = Account(lines);
    Oturum.KullaniciID = kUser;
    Oturum.UyariSuresi = 5;
    static bool answered = false;
    if (!answered) {
        SetMessageHandler([](const MessageRequest&) { return QMessageBox::Yes; });
        answered = true;
    }
}

QSqlDatabase Connection() {
    return Data()->Connection();
}

void Bare(const QString& sql) {
    bench::ReadAll(Connection(), sql);
}

// A statement with values the window binds, prepared and bound the same way.
void BareBound(const QString& sql, const QVariantList& values) {
    // Forward-only reading and positional binds in the order given match how the window's query is
    // driven.
    QSqlQuery q(Connection());
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!ok || !q.exec()) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(q.lastError().text()), qPrintable(sql));
        std::abort();
    }
    // Every column of every row is read, so the bare run pays the same fetch cost as the window.
    const int n = q.record().count();
    while (q.next())
        for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(q.value(i));
}

// The account's pending lines of this user: `n` lines, or none.
void Pending(int lines, int n) {
    // Pending lines have T_FATURAID 0. All of the account's pending lines are deleted, then n are
    // inserted with T_AKTIF 2 and product ids 1..n.
    BenchDb& db = BenchDb::Instance();
    const int a = Account(lines);
    db.Exec(QStringLiteral("DELETE FROM OS_FATURADETAY WHERE T_HESAPID = %1 AND T_FATURAID = 0")
                .arg(a));
    if (n > 0)
        db.Exec(QStringLiteral("INSERT INTO OS_FATURADETAY (T_HESAPID, T_FATURAID, T_SIRA, "
                               "T_URUNID, T_MIKTAR, T_BIRIMI, T_BIRIM_FIYAT, T_KDVORAN, T_TUTAR, "
                               "T_KDV_TUTAR, T_TOPLAM_TUTAR, T_AKTIF, T_CREATEUSER) SELECT %1, 0, "
                               "seq, seq, 2, 1, 5, 20, 10, 2, 12, 2, %2 FROM seq_1_to_%3")
                    .arg(a)
                    .arg(kUser)
                    .arg(n));
}

QString Code(const char* list) {
    return QStringLiteral(
               "SELECT B.T_KODADI FROM OS_GENELKOD B WHERE B.T_HESAPID = '-7' AND B.T_AKTIF = 1 "
               "AND B.T_EKRAN = '%1'")
        .arg(QString::fromLatin1(list));
}

// This is the pending-line list with product name and unit name, ordered by line number.
QString PendingList(int a) {
    return QStringLiteral(
               " SELECT U.T_URUN_ADI, D.T_MIKTAR, G.T_KODADI BIRIMI,D.T_BIRIM_FIYAT,D.T_TUTAR, "
               "D.T_KDVORAN,D.T_KDV_TUTAR,D.T_TOPLAM_TUTAR,D.T_SIRA FROM OS_FATURADETAY D LEFT "
               "JOIN OS_URUN U ON U.T_HESAPID = D.T_HESAPID AND U.T_URUNID = D.T_URUNID LEFT "
               "JOIN OS_GENELKOD G ON G.T_HESAPID ='-7' AND G.T_EKRAN ='STOKBIRIM' AND G.T_KOD = "
               "D.T_BIRIMI WHERE D.T_HESAPID = %1 AND D.T_AKTIF IN (2) AND D.T_FATURAID = 0 "
               "ORDER BY D.T_SIRA ASC ")
        .arg(a);
}

std::unique_ptr<FrmAlisSatisIslemleri> Window(int lines) {
    Session(lines);
    auto w = std::make_unique<FrmAlisSatisIslemleri>();
    // processEvents lets the shown window finish its queued start-up work before any timing.
    w->show();
    QCoreApplication::processEvents();
    return w;
}

// Opening: unit, VAT, company and product lists, leftovers removed, pending list.
void BM_InvoiceOpen(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    Session(lines);
    // Ten pending lines, so each opening also loads a list of ten.
    Pending(lines, 10);
    for (auto _ : state) {
        // Each iteration builds and destroys a window; the product count is read so the
        // construction stays observable.
        auto w = std::make_unique<FrmAlisSatisIslemleri>();
        benchmark::DoNotOptimize(w->ComboUrun->count());
    }
}
BENCHMARK(BM_InvoiceOpen)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_InvoiceOpenBare(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    Session(lines);
    Pending(lines, 10);
    const int a = Account(lines);
    for (auto _ : state) {
        Bare(Code("STOKBIRIM"));
        Bare(Code("KDVORANI"));
        Bare(QStringLiteral("SELECT CONCAT(CONCAT(CONCAT(T_FIRMA_ADI,' ('),T_FIRMAID),')') "
                            "FIRMALAR FROM OS_FIRMA F WHERE F.T_HESAPID = %1 AND F.T_AKTIF = 1")
                 .arg(a));
        Bare(QStringLiteral("SELECT B.T_URUN_ADI FROM OS_URUN B WHERE B.T_HESAPID = %1 AND "
                            "B.T_AKTIF = 1 ORDER BY B.T_URUN_ADI ASC")
                 .arg(a));
        // The cleanup deletes are run and their results are not read.
        for (const char* table : {"OS_FATURA", "OS_FATURADETAY"})
            QSqlQuery(Connection())
                .exec(QStringLiteral("DELETE FROM %1 WHERE T_HESAPID = %2 AND T_CREATEUSER = 99 "
                                     "AND T_AKTIF = 2 AND T_FATURAID = 0")
                          .arg(QString::fromLatin1(table))
                          .arg(a));
        Bare(PendingList(a));
    }
}
BENCHMARK(BM_InvoiceOpenBare)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Picking a company and a product: the two lookups and the take-over.
void BM_InvoicePick(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    auto w = Window(lines);
    int n = 0;
    for (auto _ : state) {
        ++n;
        // The company index cycles through all companies and the product index steps by 7, so
        // successive picks differ.
        w->ComboFirma->setCurrentIndex(n % kCompanies);
        w->ComboUrun->setCurrentIndex((n * 7) % kProducts);
    }
}
BENCHMARK(BM_InvoicePick)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_InvoicePickBare(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    Session(lines);
    const int a = Account(lines);
    int n = 0;
    for (auto _ : state) {
        ++n;
        // The window's combo text is rebuilt; e.g. n = 41 gives company 42 and "Firma 00042 (42)".
        const int firma = 1 + n % kCompanies;
        BareBound(QStringLiteral("SELECT F.T_MAIL, F.T_YETKILIADI, F.T_TEL, F.T_NOT,T_FIRMAID FROM "
                                 "OS_FIRMA F WHERE F.T_HESAPID = %1 AND F.T_AKTIF = 1 AND "
                                 "CONCAT(CONCAT(CONCAT(T_FIRMA_ADI,' ('),T_FIRMAID),')') = ? "
                                 "AND F.T_FIRMAID = ?")
                      .arg(a),
                  {QStringLiteral("Firma %1 (%2)").arg(firma, 5, 10, QLatin1Char('0')).arg(firma),
                   firma});
        // Same n = 41: product 1 + 287 = 288, "Ürün 000288".
        BareBound(
            QStringLiteral("SELECT F.T_KDVORAN,T_URUNID,F.T_BIRIMI, (SELECT B.T_KODADI FROM "
                           "OS_GENELKOD B WHERE B.T_HESAPID = '-7' AND B.T_EKRAN = "
                           "'STOKBIRIM' AND B.T_KOD = F.T_BIRIMI ) BIRIMI FROM OS_URUN F "
                           "WHERE F.T_HESAPID = %1 AND F.T_AKTIF = 1 AND T_URUN_ADI = ?")
                .arg(a),
            {QStringLiteral("Ürün %1").arg(1 + (n * 7) % kProducts, 6, 10, QLatin1Char('0'))});
    }
}
BENCHMARK(BM_InvoicePickBare)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Adding a line to 10 pending ones: the check, the insert and the list refreshed.
void BM_InvoiceAddLine(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    auto w = Window(lines);
    for (auto _ : state) {
        // Resetting the pending lines and filling the fields is left out of the timing.
        state.PauseTiming();
        Pending(lines, 10);
        // Pending products are 1..10; the bare variant binds product 5001 for this pick.
        w->ComboUrun->setCurrentIndex(5000);  // not among the pending ones
        // Inputs use a decimal comma, as typed in the window.
        w->E_Miktar->setText(QStringLiteral("2,5"));
        w->E_BirimFiyat->setText(QStringLiteral("10,00"));
        state.ResumeTiming();
        w->BtnEkleClick();
    }
}
BENCHMARK(BM_InvoiceAddLine)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_InvoiceAddLineBare(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    Session(lines);
    const int a = Account(lines);
    for (auto _ : state) {
        state.PauseTiming();
        Pending(lines, 10);
        state.ResumeTiming();
        // The window's check: unit id by name, whether the product is already pending, and the
        // next line number (NVL gives 1 when none are pending).
        BareBound(QStringLiteral(
                      "SELECT (SELECT G.T_KOD FROM OS_GENELKOD G WHERE G.T_HESAPID ='-7' AND "
                      "G.T_EKRAN = 'STOKBIRIM' AND G.T_KODADI = ?) BIRIMID, (SELECT "
                      "COUNT(D.T_URUNID) FROM OS_FATURADETAY D WHERE D.T_HESAPID = H.T_HESAPID "
                      "AND D.T_FATURAID = '0' AND D.T_URUNID = ?) URUN_EKLENMISMI, NVL((SELECT "
                      "MAX(D.T_SIRA)+1 FROM OS_FATURADETAY D WHERE D.T_HESAPID = H.T_HESAPID AND "
                      "D.T_FATURAID = '0' AND D.T_AKTIF = 2),1) NEW_SIRA FROM OS_HESAP H WHERE "
                      "H.T_HESAPID = %1")
                      .arg(a),
                  {QStringLiteral("Adet"), QStringLiteral("5001")});
        BareBound(QStringLiteral("INSERT INTO OS_FATURADETAY (T_HESAPID,T_FATURAID,T_SIRA,"
                                 "T_URUNID,T_MIKTAR,T_BIRIMI,T_BIRIM_FIYAT,T_KDVORAN,T_TUTAR,"
                                 "T_KDV_TUTAR,T_TOPLAM_TUTAR,T_AKTIF,T_CREATEUSER) VALUES "
                                 "(?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                  {a, 0, 11, 5001, 2.5, 1, 10.0, 20, 25.0, 5.0, 30.0, 2, kUser});
        Bare(PendingList(a));
    }
}
BENCHMARK(BM_InvoiceAddLineBare)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Refreshing a list of 100 pending lines.
void BM_InvoiceRefresh(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    auto w = Window(lines);
    // The 100 lines are set once; refreshing leaves them unchanged.
    Pending(lines, 100);
    for (auto _ : state) w->BtnFaturaDetayGetirClick();
}
BENCHMARK(BM_InvoiceRefresh)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_InvoiceRefreshBare(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    Session(lines);
    Pending(lines, 100);
    for (auto _ : state) Bare(PendingList(Account(lines)));
}
BENCHMARK(BM_InvoiceRefreshBare)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Saving an invoice of 100 lines with a generated number.
void BM_InvoiceSave100(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    auto w = Window(lines);
    for (auto _ : state) {
        state.PauseTiming();
        Pending(lines, 100);
        // Refresh, pick type index 1, generate a number when the field is editable, and set date
        // and company, all untimed.
        w->BtnFaturaDetayGetirClick();
        w->ComboIslemTuru->setCurrentIndex(1);
        if (w->E_FaturaNo->isEnabled()) w->sButton1Click();
        w->DateFaturaTarihi->setText(QStringLiteral("15.03.2025"));
        w->ComboFirma->setCurrentIndex(3);
        state.ResumeTiming();
        w->BtnKaydetClick();
    }
}
BENCHMARK(BM_InvoiceSave100)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_InvoiceSave100Bare(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    Session(lines);
    const int a = Account(lines);
    auto run = [](const QString& sql) {
        QSqlQuery q(Connection());
        if (!q.exec(sql)) {
            std::fprintf(stderr, "%s\n%s\n", qPrintable(q.lastError().text()), qPrintable(sql));
            std::abort();
        }
        while (q.next()) benchmark::DoNotOptimize(q.value(0));
    };
    for (auto _ : state) {
        state.PauseTiming();
        Pending(lines, 100);
        state.ResumeTiming();
        // The account row is locked FOR UPDATE inside the transaction, so concurrent saves take
        // turns on the T_HARDID counter.
        run(QStringLiteral("START TRANSACTION"));
        run(QStringLiteral("SELECT T_HESAPID FROM OS_HESAP WHERE T_HESAPID = %1 FOR UPDATE")
                .arg(a));
        QSqlQuery n(Connection());
        // One row gives the next invoice id, the next generated number, this user's pending total
        // and a count of invoices that already carry the bound number text.
        n.prepare(QStringLiteral(
                      "SELECT T_HARDID+1 NEWHAREKETID, NVL((SELECT MAX(F.T_FATURANO_SAYI)+1 FROM "
                      "OS_FATURA F WHERE F.T_HESAPID = H.T_HESAPID AND F.T_FATURANO_MANUELMI = 1 "
                      "AND F.T_AKTIF = 1 ),1) NEWFATURANO, (SELECT SUM(T_TOPLAM_TUTAR) FROM "
                      "OS_FATURADETAY D WHERE D.T_HESAPID = H.T_HESAPID AND D.T_AKTIF = 2 AND "
                      "D.T_FATURAID = 0 AND T_CREATEUSER = '%2' ) FATURA_TOPLAM ,(SELECT "
                      "COUNT(T_FATURANO) FROM OS_FATURA FF WHERE FF.T_HESAPID = H.T_HESAPID AND "
                      "FF.T_FATURANO = ? ) FATURANO_VARMI FROM OS_HESAP H "
                      "WHERE H.T_HESAPID = %1")
                      .arg(a)
                      .arg(kUser));
        n.addBindValue(QStringLiteral("YENİ FATURA NO ÜRET"));
        n.exec();
        n.next();
        // Columns 0 and 1 give id and number; column 2, the pending total, becomes the invoice
        // amount.
        const qint64 id = n.value(0).toLongLong();
        const qint64 number = n.value(1).toLongLong();
        BareBound(QStringLiteral("INSERT INTO OS_FATURA (T_HESAPID,T_TUR,T_FATURAID,T_FATURANO,"
                                 "T_FATURATAR,T_FIRMAID,T_NOT,T_FATURANO_MANUELMI,T_AKTIF,"
                                 "T_CREATEUSER,T_FATURATUTAR) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                  {a, 1, id, QString::number(number), QDate(2025, 3, 15), QStringLiteral("4"),
                   QString(), 1, 1, kUser, n.value(2).toDouble()});
        // The user's pending lines move onto the new invoice and become active.
        run(QStringLiteral("UPDATE OS_FATURADETAY SET T_AKTIF = 1, T_FATURAID = '%2' WHERE "
                           "T_HESAPID = '%1' AND T_AKTIF = 2 AND T_FATURAID = 0 AND "
                           "T_CREATEUSER = '%3'")
                .arg(a)
                .arg(id)
                .arg(kUser));
        // The counter advances to the id just used, so the next save takes id + 1.
        run(QStringLiteral("UPDATE OS_HESAP SET T_HARDID = '%2' WHERE T_HESAPID = '%1'")
                .arg(a)
                .arg(id));
        run(QStringLiteral("COMMIT"));
        // The pending list is reread after the commit, as the window does after saving.
        Bare(PendingList(a));
    }
}
BENCHMARK(BM_InvoiceSave100Bare)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Typing into the product drop-down of 100,000 names: the narrowing per key.
void BM_ProductPickListTyping(benchmark::State& state) {
    // Uses the 10,000-line account; only the product list matters here.
    auto w = Window(10000);
    const QString typed = QStringLiteral("ürün 0423");
    int i = 0;
    for (auto _ : state) {
        // The prefix grows from 1 to all 9 characters, then starts over; e.g. i = 3 matches
        // "ürün".
        benchmark::DoNotOptimize(w->ComboUrun->Matches(typed.left(1 + i % typed.size())));
        ++i;
    }
}
BENCHMARK(BM_ProductPickListTyping)->Unit(benchmark::kMicrosecond);

}  // namespace
