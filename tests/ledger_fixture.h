/*
 * Test fixture that writes accounts, companies, invoices and payments straight into the tables
 * through the admin connection, then opens windows on them. SetUp adds two accounts to the reset
 * database and fills the global Oturum session for account 1 and user 7. The Add helpers default
 * to account 1 and active rows. The static helpers read back a grid's column texts, its visible
 * titles, and the colour painted on a selected row.
 */
#pragma once

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QTableView>
#include <QTest>

#include "data/oturum.h"
#include "dbtest.h"

namespace tavlora::testing {

// An account with companies, invoices and payments written straight into the
// tables, for the payments and statement windows.
class LedgerTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Account 2 gives rows another account to belong to, through the helpers' account
        // parameter; T_HARDID starts at 0 and is the value SetCounter and Counter act on.
        Exec(
            "INSERT INTO OS_HESAP (T_HESAPID, T_HESAP_ADI, T_ADRES, T_IL, T_ILCE, T_HARDID) "
            "VALUES (1, 'Anadolu Ticaret', 'Cumhuriyet Cad. 12', 'Ankara', 'Çankaya', 0), "
            "(2, 'Komşu', NULL, NULL, NULL, 0)");
        // The session is reset first, so no field set by an earlier test carries over.
        Oturum = TOturum{};
        Oturum.HesapID = 1;
        Oturum.KullaniciID = 7;
        Oturum.UyariSuresi = 5;
    }

    void AddCompany(int id, const QString& name, int active = 1, int account = 1,
                    const QString& contact = QString(), const QString& phone = QString(),
                    const QString& mail = QString(), const QString& note = QString()) {
        Exec(
            "INSERT INTO OS_FIRMA (T_HESAPID, T_FIRMAID, T_FIRMA_ADI, T_AKTIF, T_YETKILIADI, "
            "T_TEL, "
            "T_MAIL, T_NOT) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {account, id, name, active, contact, phone, mail, note});
    }
    // tur 0 purchase, 1 sale.
    void AddInvoice(int id, int company, int tur, const QDate& date, double amount,
                    const QString& number = QString(), const QString& note = QString(),
                    int active = 1, int account = 1) {
        // A null number becomes F followed by the id (id 12 gives F12); an empty but non-null
        // string is stored as it is.
        Exec(
            "INSERT INTO OS_FATURA (T_HESAPID, T_FATURAID, T_TUR, T_FATURANO, T_FATURATAR, "
            "T_FIRMAID, T_NOT, T_FATURATUTAR, T_AKTIF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {account, id, tur, number.isNull() ? QString("F%1").arg(id) : number, date, company,
             note, amount, active});
    }
    // tur 0 payment to a supplier, 1 collection; kind 1 "Nakit".
    void AddPayment(int id, int company, int tur, const QDate& date, double amount,
                    const QString& note = QString(), int kind = 1, int active = 1,
                    int account = 1) {
        Exec(
            "INSERT INTO OS_ODEME (T_HESAPID, T_ODEMEID, T_FIRMAID, T_TUR, T_ODEMETAR, "
            "T_ODEMETURU, T_ODEMETUTAR, T_NOT, T_AKTIF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {account, id, company, tur, date, kind, amount, note, active});
    }
    // SetCounter and Counter act on account 1 only.
    void SetCounter(int value) {
        Exec("UPDATE OS_HESAP SET T_HARDID = ? WHERE T_HESAPID = 1", {value});
    }
    int Counter() { return Scalar("SELECT T_HARDID FROM OS_HESAP WHERE T_HESAPID = 1").toInt(); }

    template <typename W>
    std::unique_ptr<W> Open() {
        auto w = std::make_unique<W>();
        // Oturum.AktifForm is set to the window's Code() before the window is shown and activated.
        Oturum.AktifForm = w->Code();
        w->show();
        QApplication::setActiveWindow(w.get());
        // Processing events lets the show and activation events run before the test inspects the
        // window.
        QCoreApplication::processEvents();
        return w;
    }

    // Texts of one column, top to bottom.
    static QStringList Column(QTableView* grid, const QString& title) {
        QStringList out;
        const auto* m = grid->model();
        // Columns are matched by header text. If several share a title, their texts are appended
        // in column order; if none matches, the list is empty.
        for (int c = 0; c < m->columnCount(); ++c) {
            if (m->headerData(c, Qt::Horizontal).toString() != title) continue;
            for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, c).data().toString();
        }
        return out;
    }
    // Hidden columns are left out, so the result lists only the titles a user sees, left to right.
    static QStringList Titles(QTableView* grid) {
        QStringList titles;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                titles << grid->model()->headerData(c, Qt::Horizontal).toString();
        return titles;
    }
    // The painted fill of a row, selected first, read near the right edge of its first cell.
    static QColor PaintedRow(QTableView* grid, int row) {
        // The row is selected first, so the colour read is the selected fill. The pixel is taken 2
        // px in from the cell's right edge and 3 px down from its top.
        grid->selectRow(row);
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        const QImage image = grid->viewport()->grab().toImage();
        return image.pixelColor(cell.right() - 2, cell.top() + 3);
    }
};

}  // namespace tavlora::testing
