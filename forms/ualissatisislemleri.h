#pragma once

#include <functional>

#include "ui/workwindow.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;

namespace tavlora {

class DateEdit;
class EnterChain;
class PickList;

// Purchase and sale invoices: the header, the pending lines the user adds one
// by one (shared with the account's other users), and the save that turns the
// user's own pending lines into an invoice.
class FrmAlisSatisIslemleri : public TWorkWindow {
    Q_OBJECT
public:
    explicit FrmAlisSatisIslemleri(QWidget* parent = nullptr);

    // Fatura Bilgisi
    QGroupBox* GroupFaturaBilgisi;
    QComboBox* ComboIslemTuru;
    QLineEdit* E_FaturaNo;
    QToolButton* sButton1;
    DateEdit* DateFaturaTarihi;
    PickList* ComboFirma;
    QLineEdit* E_Not;
    // Fatura Detay
    QGroupBox* GroupFaturaDetay;
    PickList* ComboUrun;
    QLineEdit* E_Miktar;
    QComboBox* ComboBirim;
    QLineEdit* E_BirimFiyat;
    QComboBox* ComboKdvOran;
    QLabel* Lbl_Tutar;
    QLabel* Lbl_KdvTutar;
    QLabel* Lbl_ToplamTutar;
    QPushButton* BtnEkle;
    QLabel* Lbl_FaturayaEklenenUrunler;
    QTableView* Grid_FaturaDetay;
    QMenu* PopupDetay;
    QAction* P_DetaySil;
    QLabel* Lbl_UrunYok;
    // Bottom bar
    QLabel* Lbl_FaturaToplamTutar;
    QPushButton* BtnVazgec;
    QPushButton* BtnKaydet;
    // State the user never sees
    QLineEdit* E_FirmaID;
    QLineEdit* E_URUNID;
    QLineEdit* E_FaturaID;
    QPushButton* BtnUrunDetayGetir;
    QPushButton* BtnFaturaDetayGetir;

    void ComboFirmaChange();
    void ComboUrunChange();
    void BtnUrunDetayGetirClick();
    void SatirTutarlariniHesapla();
    void SatirGirisleriniTemizle();
    void BtnEkleClick();
    void BtnFaturaDetayGetirClick();
    void P_DetaySilClick();
    void BtnVazgecClick();
    void FormResize();
    void sButton1Click();
    void BtnKaydetClick();

    // Called just before a pending line is inserted; tests use it to play
    // another user adding a line at the same moment.
    static void SetBeforeLineInsertHook(std::function<void()> hook);

protected:
    void FormActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Uyari(const QString& text, int kind) { UyariGoster(this, text, kind); }
    // Shows the list or its empty notice, sizes the columns; the scroll bar
    // appears above `scrollAbove` lines.
    bool ListeyiYerlestir(int scrollAbove);
    // The insert of the checked line; a line number taken meanwhile by another
    // user is drawn again.
    void SatirYaz();

    EnterChain* chain_ = nullptr;
};

}  // namespace tavlora
