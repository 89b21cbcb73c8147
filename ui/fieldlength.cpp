#include "ui/fieldlength.h"

#include <QLineEdit>
#include <QString>

#include "ui/workwindow.h"

namespace tavlora {

QString LengthWarning(int maxChars) {
    return QStringLiteral("Bu alan en fazla %1 karakter alabilir; fazlası alınmadı.").arg(maxChars);
}

void LimitLength(QLineEdit* edit, int maxChars) {
    edit->setMaxLength(maxChars);
    // Also emitted when a key or a paste would pass the limit.
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, maxChars] {
        if (edit->text().size() < edit->maxLength()) return;  // a filter refused a key
        for (QWidget* w = edit->parentWidget(); w; w = w->parentWidget())
            if (auto* window = qobject_cast<TWorkWindow*>(w)) {
                UyariGoster(window, LengthWarning(maxChars), 1);
                return;
            }
    });
}

}  // namespace tavlora
