#pragma once

#include <QString>

class QWidget;

namespace tavlora {

class TWorkWindow;

// Codes of the five work windows: each window's own name, used as AktifForm
// and as the key of its help texts.
inline const QString kFrmFirmaIslemleri = QStringLiteral("FrmFirmaIslemleri");
inline const QString kFrmStokKarti = QStringLiteral("FrmStokKarti");
inline const QString kFrmAlisSatisIslemleri = QStringLiteral("FrmAlisSatisIslemleri");
inline const QString kFrmOdemeIslemleri = QStringLiteral("FrmOdemeIslemleri");
inline const QString kFrmAlisSatisTakip = QStringLiteral("FrmAlisSatisTakip");

// Creates the work window of a code (nullptr for an unknown code).
TWorkWindow* CreateWorkWindow(const QString& code, QWidget* parent);

// Opens the work window of a code modally through EkranAc.
void PencereAc(const QString& code, QWidget* parent);

}  // namespace tavlora
