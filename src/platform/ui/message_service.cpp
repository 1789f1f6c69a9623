#include "platform/ui/message_service.h"

#include <QApplication>
#include <QMessageBox>

namespace borvex::ui {

namespace {

QMessageBox::Icon boxIcon(Icon icon) {
    switch (icon) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::Critical:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

DialogMessageService::DialogMessageService(QString title) : title_(std::move(title)) {}

void DialogMessageService::inform(const QString& text, Icon icon, const QString& title) {
    QMessageBox box(boxIcon(icon), title.isNull() ? title_ : title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool DialogMessageService::ask(const QString& text, Icon icon, bool defaultNo) {
    QMessageBox box(boxIcon(icon), title_, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setDefaultButton(defaultNo ? QMessageBox::No : QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void DialogMessageService::beep() {
    QApplication::beep();
}

}  // namespace borvex::ui
