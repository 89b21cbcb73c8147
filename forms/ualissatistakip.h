#pragma once

#include "ui/workwindow.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QWidget;

namespace tavlora {

class DateEdit;
class HareketListesi;
struct Ekstre;

// The company account statement: contact details, balance and the invoices
// and payments of a date range in one list; the statement to hand the company
// as PDF, Excel workbook or on paper.
class FrmAlisSatisTakip : public TWorkWindow {
    Q_OBJECT
public:
    explicit FrmAlisSatisTakip(QWidget* parent = nullptr);

    QGroupBox* sGroupBox2;
    QComboBox* ComboFirma;
    QLineEdit* E_Yetkili;
    QLineEdit* E_Tel;
    QLineEdit* E_Mail;
    QLineEdit* E_Not;
    QLabel* Lbl_BorcAlacak;
    QLabel* sLabel2;
    DateEdit* DateBas;
    DateEdit* DateBit;
    QPushButton* BtnSorgula;
    QPushButton* BtnEkstre;
    QMenu* PopupEkstre;
    QAction* P_EkstrePdf;
    QAction* P_EkstreExcel;
    QAction* P_EkstreYazdir;
    HareketListesi* Liste;
    QLineEdit* E_ID;
    QPushButton* BtnFirmaDetayGetir;
    QPushButton* BtnHareketSorgula;

    QTableView* GridHareket() const;
    QLabel* Lbl_HareketYok() const;

    void ComboFirmaChange();
    void BtnFirmaDetayGetirClick();
    void BtnSorgulaClick() { BtnHareketSorgulaClick(); }
    void BtnHareketSorgulaClick();
    void FormResize();

    // The statement of the chosen company and range.
    void P_EkstrePdfClick();
    void P_EkstreExcelClick();
    void P_EkstreYazdirClick();

private:
    bool EkstreHazirla(Ekstre& ekstre);
    QString DosyaSor(const Ekstre& ekstre, const QString& extension, const QString& filter);
};

}  // namespace tavlora
