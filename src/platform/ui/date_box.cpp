#include "platform/ui/date_box.h"

#include <QDate>
#include <QLocale>
#include <QPainter>
#include <QStyleOptionFrame>

namespace borvex::ui {

QString longDateText(const QString& dateText) {
    const QDate date = text::parseDate(dateText);
    if (!date.isValid()) return dateText;
    const QLocale french(QLocale::French, QLocale::France);
    return dateText.left(2) + QLatin1Char('-') +
           french.monthName(date.month(), QLocale::ShortFormat) + QLatin1Char('-') +
           dateText.right(4);
}

MaskedBox::MaskedBox(const QString& mask, const QString& emptyText, QWidget* parent)
    : QLineEdit(parent), emptyText_(emptyText) {
    setInputMask(mask);
}

void MaskedBox::setValue(const QString& text) {
    if (text == emptyText_ || text.isEmpty()) {
        clear();
    } else {
        setText(text);
    }
    update();
}

// '0': a digit allowed but not required, so a partly typed date stays possible and keeps its
// blanks.
DateBox::DateBox(QWidget* parent) : MaskedBox(QStringLiteral("00/00/0000;_"), kEmptyDate, parent) {}

void DateBox::setLongDisplay(bool on) {
    longDisplay_ = on;
    update();
}

bool DateBox::showsLongDate() const {
    return longDisplay_ && !hasFocus() && isDate();
}

QString DateBox::shownText() const {
    return showsLongDate() ? longDateText(value()) : value();
}

void DateBox::paintEvent(QPaintEvent* event) {
    if (!showsLongDate()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect area =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).adjusted(2, 0, -2, 0);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(area, int(alignment()) | Qt::AlignVCenter, shownText());
}

void DateBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    update();
}

void DateBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    update();
}

MonthYearBox::MonthYearBox(QWidget* parent)
    : MaskedBox(QStringLiteral("00/0000;_"), kEmptyMonthYear, parent) {}

}  // namespace borvex::ui
