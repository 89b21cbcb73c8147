#pragma once

#include <functional>

#include "forms/carihesap.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace tavlora {

class DateEdit;

// Payments to suppliers and collections from customers, with the chosen
// company's balance and its payments of a date range.
class FrmOdemeIslemleri : public TCariPencere {
    Q_OBJECT
public:
    explicit FrmOdemeIslemleri(QWidget* parent = nullptr);

    QGroupBox* GroupUst;
    QComboBox* ComboIslemTuru;
    DateEdit* DateOdemeTar;
    QComboBox* ComboOdemeTuru;
    QLineEdit* E_Not;
    QLineEdit* E_Fiyat;
    QLabel* sLabel5;
    QPushButton* BtnKaydet;
    QWidget* PanelEvrak;
    QLineEdit* Ev_Seri;
    QLineEdit* Ev_Banka;
    DateEdit* Ev_EvrakTarihi;
    DateEdit* Ev_OdemeTarihi;
    QLineEdit* Ev_Not;
    QLineEdit* E_FirmaID;
    QPushButton* BtnFirmaDetayGetir;
    QPushButton* BtnFirmaHareketGetir;

    QTableView* Grid_Hareket() const { return Grid(); }
    QLabel* Lbl_HareketYok() const { return HareketYok(); }

    void BtnFirmaDetayGetirClick() override;
    void BtnFirmaHareketGetirClick();
    void BtnSorgulaClick() override { BtnFirmaHareketGetirClick(); }
    void ComboOdemeTuruChange();
    void BtnKaydetClick();
    void AlanlariTemizle();

    // Called inside the save's transaction right after the insert; tests use it
    // to fail there or to play another client.
    static void SetAfterInsertHook(std::function<void()> hook);

private:
    void Hata(const QString& text, QWidget* focus);
    int EvrakDolumu(bool& devam);
};

}  // namespace tavlora
