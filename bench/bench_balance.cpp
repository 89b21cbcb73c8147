// One company's balance in a book of a million movements: the balance view as
// the windows join it, next to the bare sums over the company's own rows.
#include <benchmark/benchmark.h>

#include "benchdb.h"
#include "data/frmdata.h"

using namespace tavlora;
using tavlora::bench::BenchDb;

namespace {

// These are companies per account; movements go to company 1 + seq % kCompanies.
constexpr int kCompanies = 10000;

void SeedMillionMovements() {
    BenchDb& db = BenchDb::Instance();
    // Seeding runs once per database under the name "balance"; later runs reuse the rows.
    if (db.Seeded(QStringLiteral("balance"))) return;
    db.Exec(QStringLiteral("USE bench"));
    db.Exec(QStringLiteral(
        "INSERT INTO OS_HESAP (T_HESAPID, T_HESAP_ADI) VALUES (1, 'Büyük Defter'), (2, 'Komşu')"));
    // Account 2 repeats the companies without any movements, so the view has to filter by account.
    for (int account : {1, 2})
        db.Exec(QStringLiteral("INSERT INTO OS_FIRMA (T_HESAPID, T_FIRMAID, T_FIRMA_ADI, T_AKTIF) "
                               "SELECT %1, seq, CONCAT('Firma ', seq), 1 FROM seq_1_to_%2")
                    .arg(account)
                    .arg(kCompanies));
    // 500,000 invoices: T_TUR alternates 0 and 1, dates cycle over 2000 days and amounts vary.
    // Company 4321 gets the rows where seq % 10000 is 4320, i.e. 50 invoices.
    db.Exec(
        QStringLiteral(
            "INSERT INTO OS_FATURA (T_HESAPID, T_FATURAID, T_TUR, T_FATURANO, T_FATURANO_MANUELMI, "
            "T_FATURATAR, T_FIRMAID, T_FATURATUTAR, T_AKTIF) "
            "SELECT 1, seq, seq % 2, seq, 1, '2020-01-01' + INTERVAL (seq % 2000) DAY, 1 + seq % "
            "%1, "
            "(seq % 997) + 0.25, 1 FROM seq_1_to_500000")
            .arg(kCompanies));
    // Payment ids start at 500,001 so they follow the invoice ids; company 4321 gets 50 payments.
    db.Exec(QStringLiteral("INSERT INTO OS_ODEME (T_HESAPID, T_ODEMEID, T_FIRMAID, T_TUR, "
                           "T_ODEMETAR, T_ODEMETURU, "
                           "T_ODEMETUTAR, T_AKTIF) "
                           "SELECT 1, 500000 + seq, 1 + seq % %1, seq % 2, '2020-01-01' + INTERVAL "
                           "(seq % 2000) DAY, 1, "
                           "(seq % 991) + 0.5, 1 FROM seq_1_to_500000")
                .arg(kCompanies));
    // Fresh statistics let the optimizer plan the joins against the loaded row counts.
    db.Exec(QStringLiteral("ANALYZE TABLE OS_FIRMA, OS_FATURA, OS_ODEME"));
}

// Seeds first, then connects. A failed connection aborts, since no benchmark could run without it.
struct Connected {
    FrmData data;
    Connected() {
        SeedMillionMovements();
        if (!data.VeritabaniBaglan()) std::abort();
    }
};

// Seeding and connecting happen once per process, on the first benchmark that calls this.
Connected& Client() {
    static Connected c;
    return c;
}

void RunAndRead(Query& q) {
    q.Open();
    // The balance is read and passed to DoNotOptimize so that the read cannot be dropped.
    benchmark::DoNotOptimize(q.FieldByName(QStringLiteral("KALAN")).AsFloat());
}

// The windows' lookup: the company found by its combo text, balance from the view.
void BM_BalanceThroughView(benchmark::State& state) {
    Query& q = Client().data.UniSQL;
    for (auto _ : state) {
        q.Close();
        q.Clear();
        q.Add(" SELECT ")
            .Add("  F.T_FIRMAID,B.KALAN  ")
            .Add(" FROM OS_FIRMA F,VIEW_OS_FIRMA_BORCALACAK B  ");
        q.Add("  WHERE F.T_HESAPID  = 1").Add("    AND F.T_HESAPID = B.T_HESAPID ");
        q.Add("    AND F.T_FIRMAID = B.T_FIRMAID ").Add("    AND F.T_AKTIF = 1 ");
        // Each company row's name and id are built into one text and compared with the combo text,
        // e.g. "Firma 4321 (4321)".
        q.Add("    AND CONCAT(CONCAT(CONCAT(F.T_FIRMA_ADI,' ('),F.T_FIRMAID),')') = :FIRMA");
        q.Bind("FIRMA", QStringLiteral("Firma 4321 (4321)"));
        RunAndRead(q);
    }
}
BENCHMARK(BM_BalanceThroughView)->Unit(benchmark::kMillisecond);

// The same balance by the company's id, through the view.
void BM_BalanceThroughViewById(benchmark::State& state) {
    Query& q = Client().data.UniSQL;
    for (auto _ : state) {
        q.Close();
        q.Clear();
        q.Add(
            "SELECT B.KALAN FROM VIEW_OS_FIRMA_BORCALACAK B WHERE B.T_HESAPID = 1 AND B.T_FIRMAID "
            "= 4321");
        RunAndRead(q);
    }
}
BENCHMARK(BM_BalanceThroughViewById)->Unit(benchmark::kMillisecond);

// Bare sums over the company's rows: the floor for any balance formula.
void BM_BalanceBareSums(benchmark::State& state) {
    Query& q = Client().data.UniSQL;
    for (auto _ : state) {
        q.Close();
        q.Clear();
        // Type 1 invoices add and other types subtract, and payments are netted the same way and
        // then subtracted. IFNULL turns a company with no rows into 0.
        q.Add(
            "SELECT (SELECT IFNULL(SUM(IF(T_TUR = 1, T_FATURATUTAR, -T_FATURATUTAR)), 0) FROM "
            "OS_FATURA");
        q.Add("         WHERE T_HESAPID = 1 AND T_FIRMAID = 4321 AND T_AKTIF = 1)");
        q.Add(
            "     - (SELECT IFNULL(SUM(IF(T_TUR = 1, T_ODEMETUTAR, -T_ODEMETUTAR)), 0) FROM "
            "OS_ODEME");
        q.Add("         WHERE T_HESAPID = 1 AND T_FIRMAID = 4321 AND T_AKTIF = 1) KALAN");
        RunAndRead(q);
    }
}
BENCHMARK(BM_BalanceBareSums)->Unit(benchmark::kMillisecond);

}  // namespace
