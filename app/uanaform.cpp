#include "app/uanaform.h"

namespace tavlora {

FrmAnaForm::FrmAnaForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmAnaForm"));
    setWindowTitle(QStringLiteral("Tavlora"));
    setFixedSize(1044, 551);
}

}  // namespace tavlora
