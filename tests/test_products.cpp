// The products window on a real database.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "data/oturum.h"
#include "dbtest.h"
#include "forms/ustokkarti.h"
#include "ui/dialogs.h"
#include "ui/skin.h"

using namespace tavlora;
using tavlora::testing::DbTest;
using tavlora::testing::MessageRecorder;

namespace {

// Each test resets the global session first, so no values carry over from an earlier test. It then
// uses account 1, inserted here, and user 4, which the insert test later expects in T_CREATEUSER.
class ProductsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Exec("INSERT INTO OS_HESAP (T_HESAPID, T_HESAP_ADI) VALUES (1, 'Hesap')");
        Oturum = TOturum{};
        Oturum.HesapID = 1;
        Oturum.KullaniciID = 4;
        Oturum.UyariSuresi = 5;
        Oturum.AktifForm = "FrmStokKarti";
    }
    // Products are written straight into OS_URUN for account 1, bypassing the form. Prices left
    // empty are later listed as "0,00 ₺", and active = 0 makes a passive product.
    void AddProduct(int id, const QString& name, int unit, const QString& vat, QVariant buy = {},
                    QVariant sell = {}, int active = 1) {
        Exec(
            "INSERT INTO OS_URUN (T_HESAPID, T_URUNID, T_URUN_ADI, T_BIRIMI, T_KDVORAN, "
            "T_SON_ALIS, "
            "T_SON_SATIS, T_AKTIF) VALUES (1, ?, ?, ?, ?, ?, ?, ?)",
            {id, name, unit, vat, buy, sell, active});
    }
    // Processing events after activation lets the window's activation-time loading finish, so the
    // grid is filled before the test reads it.
    std::unique_ptr<FrmStokKarti> Open() {
        auto w = std::make_unique<FrmStokKarti>();
        w->show();
        QApplication::setActiveWindow(w.get());
        QCoreApplication::processEvents();
        return w;
    }
    // RowOf matches column 1, the name, exactly. It returns -1 when the row is absent, which the
    // filter test uses to see a row hidden.
    int RowOf(FrmStokKarti& w, const QString& name) {
        for (int r = 0; r < w.Grid()->model()->rowCount(); ++r)
            if (w.Grid()->model()->index(r, 1).data().toString() == name) return r;
        return -1;
    }
    // For an absent name RowOf gives -1, the index is invalid and the result is an empty string,
    // so a missing row reads like an empty cell.
    QString Cell(FrmStokKarti& w, const QString& name, int column) {
        return w.Grid()->model()->index(RowOf(w, name), column).data().toString();
    }
};

// With "Koli" made inactive, the unit combo lists only the remaining active codes in this order,
// and neither combo has a choice. With no products the grid is hidden and only the label shows.
TEST_F(ProductsTest, CodeListsFillTheCombosWithNothingChosen) {
    Exec("UPDATE OS_GENELKOD SET T_AKTIF = 0 WHERE T_EKRAN = 'STOKBIRIM' AND T_KODADI = 'Koli'");
    auto w = Open();
    QStringList units, rates;
    for (int i = 0; i < w->ComboBirim->count(); ++i) units << w->ComboBirim->itemText(i);
    for (int i = 0; i < w->ComboKdvOran->count(); ++i) rates << w->ComboKdvOran->itemText(i);
    EXPECT_EQ(units, (QStringList{"Adet", "Kg", "Litre", "Metre", "Paket"}));
    EXPECT_EQ(rates, (QStringList{"0", "1", "10", "20"}));
    EXPECT_EQ(w->ComboBirim->currentText(), "");
    EXPECT_EQ(w->ComboKdvOran->currentText(), "");
    EXPECT_TRUE(w->EmptyLabel()->isVisible());
    EXPECT_FALSE(w->Grid()->isVisible()) << "no empty grid above the label";
    EXPECT_EQ(w->EmptyLabel()->text(), "Ürün Bulunamadı.");
}

// Saving "fındık içi çiğ" is refused against the stored "Fındık İçi Çiğ", so the name check folds
// Turkish case and the count stays 2. The searches show the same folding, and the backslash in
// "c:\\depo" is matched as a plain character.
TEST_F(ProductsTest, TurkishCapitalsAreTheSameNameAndSearchFindsThem) {
    AddProduct(1, "Fındık İçi Çiğ", 2, "1");
    AddProduct(2, "C:\\Depo Rafı", 1, "20");
    auto w = Open();
    w->E_Adi->setText("fındık içi çiğ");
    w->ComboBirim->setCurrentText("Kg");
    w->ComboKdvOran->setCurrentText("1");
    w->BtnKaydetClick();
    EXPECT_EQ(w->LblUyari->text(), "Ürün Adı Daha Önceden Kaydedilmiş!");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OS_URUN").toInt(), 2);
    const std::pair<const char*, const char*> searches[] = {
        {"FINDIK", "Fındık İçi Çiğ"},
        {"içi çiğ", "Fındık İçi Çiğ"},
        {"c:\\depo", "C:\\Depo Rafı"},
    };
    for (const auto& [typed, found] : searches) {
        w->E_Ara->setText(QString::fromUtf8(typed));
        w->BtnUrunGetirClick();
        ASSERT_EQ(w->Grid()->model()->rowCount(), 1) << typed;
        EXPECT_EQ(Cell(*w, QString::fromUtf8(found), 1), QString::fromUtf8(found));
    }
}

// The expected lengths come from information_schema for the test database, so the edits must
// follow whatever width the columns have.
TEST_F(ProductsTest, NameAndNoteTakeAtMostTheirColumns) {
    auto w = Open();
    for (const auto& [edit, column] :
         {std::pair{w->E_Adi, "T_URUN_ADI"}, std::pair{w->E_Not, "T_NOT"}})
        EXPECT_EQ(edit->maxLength(),
                  Scalar("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE "
                         "TABLE_SCHEMA = ? AND TABLE_NAME = 'OS_URUN' AND COLUMN_NAME = ?",
                         {DatabaseName(), column})
                      .toInt())
            << column;
}

// Two users edit the same product in two windows: the later save shows the
// unit the other chose and takes it into the form when asked to.
TEST_F(ProductsTest, AnotherUsersChangeIsShownBeforeAnUpdate) {
    // Both windows load Bulgur, and the other window saves unit Paket with no message. When this
    // window saves its note, one message names the stored unit. After the answer No, the form
    // shows Paket and an empty note, and the row holds unit code 5 with an empty note, so this
    // window's note was not written.
    AddProduct(1, "Bulgur", 2, "1");
    MessageRecorder messages;
    auto mine = Open();
    mine->SatirTikla(RowOf(*mine, "Bulgur"));
    auto theirs = Open();
    theirs->SatirTikla(RowOf(*theirs, "Bulgur"));
    theirs->ComboBirim->setCurrentText("Paket");
    theirs->BtnKaydetClick();
    EXPECT_TRUE(messages.Messages().isEmpty());

    mine->E_Not->setText("Pilavlık");
    messages.Answer(QMessageBox::No);
    mine->BtnKaydetClick();
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Messages()[0].text.contains("Birimi : Paket"))
        << messages.Messages()[0].text.toStdString();
    EXPECT_EQ(mine->ComboBirim->currentText(), "Paket");
    EXPECT_EQ(mine->E_Not->text(), "");
    EXPECT_EQ(Scalar("SELECT CONCAT(T_BIRIMI, '|', IFNULL(T_NOT, '-')) FROM OS_URUN").toString(),
              "5|");
}

TEST_F(ProductsTest, SaveRefusalsInOrder) {
    AddProduct(1, "Çay", 2, "10", {}, {}, 0);
    struct Case {
        const char* name;
        const char* unit;
        const char* vat;
        const char* message;
        const char* focus;
    };
    // The cases run in order on one window, and each leaves exactly the field it names wrong.
    // findText("") gives -1, which clears a combo. The last case shows that a passive product
    // still blocks its name, and the count stays 1 throughout.
    const Case cases[] = {
        {"", "", "", "Ürün Adı Boş Olamaz!", "E_Adi"},
        {"Kahve", "", "", "Ürünün Birimini Seçiniz!", "ComboBirim"},
        {"Kahve", "Kg", "", "Ürünün Kdv Oranını Seçiniz!", "ComboKdvOran"},
        {"Çay", "Kg", "10", "Ürün Adı Daha Önceden Kaydedilmiş!", "E_Adi"},  // passive counts
    };
    auto w = Open();
    for (const Case& c : cases) {
        // Focus is moved to the note field before each save, so the focus check proves that the
        // save itself moved focus to the field to fix.
        w->E_Not->setFocus();
        w->E_Adi->setText(QString::fromUtf8(c.name));
        w->ComboBirim->setCurrentIndex(w->ComboBirim->findText(QString::fromUtf8(c.unit)));
        w->ComboKdvOran->setCurrentIndex(w->ComboKdvOran->findText(QString::fromUtf8(c.vat)));
        w->BtnKaydetClick();
        EXPECT_EQ(w->LblUyari->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(Skin::Section(w->LblUyari), "SLIDER_OFF");
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus) << c.message;
    }
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OS_URUN").toInt(), 1);
}

// The first insert gets id 1, unit code 3 for Litre, VAT 20 and creator 4 from the session. The
// prices are then set directly to see whether an update keeps them.
TEST_F(ProductsTest, InsertThenEditKeepsNameNumberAndPrices) {
    auto w = Open();
    w->E_Adi->setText("Zeytinyağı 1 L");
    w->ComboBirim->setCurrentText("Litre");
    w->ComboKdvOran->setCurrentText("20");
    w->E_Not->setText("Soğuk sıkım");
    w->BtnKaydetClick();
    EXPECT_EQ(w->LblUyari->text(), "Zeytinyağı 1 L Ürün Bilgisi Kaydedildi.");
    EXPECT_EQ(Scalar("SELECT CONCAT(T_URUNID, '|', T_BIRIMI, '|', T_KDVORAN, '|', T_CREATEUSER) "
                     "FROM OS_URUN")
                  .toString(),
              "1|3|20|4");
    Exec("UPDATE OS_URUN SET T_SON_ALIS = 1234.5, T_SON_SATIS = 1500");

    w->BtnUrunGetirClick();
    w->SatirTikla(RowOf(*w, "Zeytinyağı 1 L"));
    EXPECT_FALSE(w->E_Adi->isEnabled());
    EXPECT_EQ(w->BtnKaydet->text(), "Güncelle");
    // Prices are shown in Turkish form: 1234.5 becomes "1.234,50 ₺", with a dot for thousands and
    // a comma for decimals.
    EXPECT_EQ(w->E_SonAlisFiyat->text(), "1.234,50 ₺");
    EXPECT_EQ(w->E_SonSatisFiyat->text(), "1.500,00 ₺");
    EXPECT_EQ(w->ComboBirim->currentText(), "Litre");
    w->ComboKdvOran->setCurrentText("10");
    // The update changes only VAT. The stored prices stay 1234.50 and 1500.00, and afterwards the
    // form returns to insert mode with the name enabled and VAT cleared.
    w->BtnKaydetClick();
    EXPECT_EQ(w->LblUyari->text(), "Zeytinyağı 1 L Ürün Bilgisi Güncellendi.");
    EXPECT_EQ(Scalar("SELECT CONCAT(T_URUNID, '|', T_KDVORAN, '|', T_SON_ALIS, '|', T_SON_SATIS) "
                     "FROM OS_URUN")
                  .toString(),
              "1|10|1234.50|1500.00");
    EXPECT_TRUE(w->E_Adi->isEnabled());
    EXPECT_EQ(w->ComboKdvOran->currentText(), "");
}

// The four rows cover the odd cases. A passive unit is still named in the grid, unit code 99 with
// no code row shows blank, empty prices show 0,00, and large prices group thousands with dots.
TEST_F(ProductsTest, ListShowsUnitTextsAndMoneyColumns) {
    Exec("UPDATE OS_GENELKOD SET T_AKTIF = 0 WHERE T_EKRAN = 'STOKBIRIM' AND T_KODADI = 'Koli'");
    AddProduct(1, "Koli Bant", 6, "20");  // unit row passive: still named in the list
    AddProduct(2, "Eski Oran", 1, "18");  // VAT text matches no item
    AddProduct(3, "Fiyatsız", 99, "0");   // unit code without a row
    AddProduct(4, "Pahalı", 1, "20", 1234567.5, 2000000);
    auto w = Open();
    EXPECT_EQ(Cell(*w, "Koli Bant", 2), "Koli");
    EXPECT_EQ(Cell(*w, "Fiyatsız", 2), "");
    EXPECT_EQ(Cell(*w, "Fiyatsız", 4), "0,00 ₺");
    EXPECT_EQ(Cell(*w, "Fiyatsız", 5), "0,00 ₺");
    EXPECT_EQ(Cell(*w, "Pahalı", 4), "1.234.567,50 ₺");
    EXPECT_EQ(Cell(*w, "Pahalı", 5), "2.000.000,00 ₺");

    // Selecting a row whose unit or VAT is not among the combo items leaves that combo empty, so a
    // save stops with the matching "choose" message. Vazgeç then brings back insert mode.
    w->SatirTikla(RowOf(*w, "Koli Bant"));
    EXPECT_EQ(w->ComboBirim->currentText(), "") << "a passive unit is not offered";
    EXPECT_EQ(w->E_SonAlisFiyat->text(), "0,00 ₺");
    w->BtnKaydetClick();
    EXPECT_EQ(w->LblUyari->text(), "Ürünün Birimini Seçiniz!");

    w->SatirTikla(RowOf(*w, "Eski Oran"));
    EXPECT_EQ(w->ComboBirim->currentText(), "Adet");
    EXPECT_EQ(w->ComboKdvOran->currentText(), "");
    w->BtnKaydetClick();
    EXPECT_EQ(w->LblUyari->text(), "Ürünün Kdv Oranını Seçiniz!");

    w->BtnVazgecClick();
    EXPECT_TRUE(w->E_Adi->isEnabled());
    EXPECT_EQ(w->BtnKaydet->text(), "Kaydet");
}

// FormActivate reloads the list, so a product added after opening appears. While only active
// products are shown, making Un passive hides it, and unchecking the filter lists it again.
TEST_F(ProductsTest, EveryActivationReloadsTheListAndPassiveRowsFollowTheFilter) {
    AddProduct(1, "Un", 2, "1");
    auto w = Open();
    EXPECT_EQ(w->Grid()->model()->rowCount(), 1);
    AddProduct(2, "Şeker", 2, "1");
    w->FormActivate();
    EXPECT_EQ(w->Grid()->model()->rowCount(), 2);

    w->Grid()->setCurrentIndex(w->Grid()->model()->index(RowOf(*w, "Un"), 1));
    // PopupHazirla sets the menu items from the current grid row, so it must run after that row is
    // chosen and before P_PasifEt is checked.
    w->PopupHazirla();
    EXPECT_TRUE(w->P_PasifEt->isEnabled());
    w->P_PasifEtClick();
    EXPECT_EQ(w->LblUyari->text(), "Un Ürün Pasif Edildi.");
    EXPECT_EQ(RowOf(*w, "Un"), -1);
    w->CheckAktifleriGoster->setChecked(false);
    EXPECT_NE(RowOf(*w, "Un"), -1);
}

// Return moves focus from name to unit, to VAT, to note, and Return on the note saves. Index 0
// picks the first item of each combo.
TEST_F(ProductsTest, EnterWalksToSave) {
    auto w = Open();
    w->E_Adi->setFocus();
    w->E_Adi->setText("Pirinç");
    QTest::keyClick(w->E_Adi, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->ComboBirim);
    w->ComboBirim->setCurrentIndex(0);
    QTest::keyClick(w->ComboBirim, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->ComboKdvOran);
    w->ComboKdvOran->setCurrentIndex(0);
    QTest::keyClick(w->ComboKdvOran, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->E_Not);
    QTest::keyClick(w->E_Not, Qt::Key_Return);
    EXPECT_EQ(w->LblUyari->text(), "Pirinç Ürün Bilgisi Kaydedildi.");
}

// The hook runs once, just before the window writes. It clears itself first and then stores the
// same name, standing in for another user who saves in between. The save must still end with the
// name message and one row.
TEST_F(ProductsTest, SimultaneousSaveOfTheSameNameShowsTheNameMessage) {
    auto w = Open();
    TMasterDataWindow::SetBeforeWriteHook([&] {
        TMasterDataWindow::SetBeforeWriteHook({});
        AddProduct(1, "Bulgur", 1, "1");
    });
    w->E_Adi->setText("Bulgur");
    w->ComboBirim->setCurrentText("Kg");
    w->ComboKdvOran->setCurrentText("1");
    w->BtnKaydetClick();
    EXPECT_EQ(w->LblUyari->text(), "Ürün Adı Daha Önceden Kaydedilmiş!");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OS_URUN").toInt(), 1);
    // The hook is cleared again in case it never ran, so it cannot reach later tests.
    TMasterDataWindow::SetBeforeWriteHook({});
}

}  // namespace
