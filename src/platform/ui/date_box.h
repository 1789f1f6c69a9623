#pragma once
// Masked date boxes. A full date reads "dd/mm/yyyy" ("__/__/____" when empty), a month and
// year "mm/yyyy" ("__/____" when empty): always read them through value(), which gives the
// masked text the windows compare (QLineEdit::text() drops the blanks of the mask).

// The date checks and sort keys are those of platform/text/dates.h.

#include <QLineEdit>
#include <QString>

#include "platform/text/dates.h"

namespace borvex::ui {

inline const QString kEmptyDate = text::kEmptyDateMask;
inline const QString kEmptyMonthYear = QStringLiteral("__/____");

// "dd-mmm-yyyy" with the French short month names ("05-févr.-2010"); the text as it is when
// it is no date.
QString longDateText(const QString& text);

// A box with an input mask whose blanks read "_": value() is the masked text, `emptyText` when
// nothing is typed; setValue("") or setValue(emptyText) empties it.
class MaskedBox : public QLineEdit {
    Q_OBJECT
public:
    MaskedBox(const QString& mask, const QString& emptyText, QWidget* parent = nullptr);

    QString value() const { return displayText(); }
    void setValue(const QString& text);
    bool isEmptyValue() const { return value() == emptyText_; }

private:
    QString emptyText_;
};

class DateBox : public MaskedBox {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    bool isEmptyDate() const { return isEmptyValue(); }
    bool isDate() const { return text::isValidDate(value()); }

    // Shows a valid date as "dd-mmm-yyyy" while the box does not have the focus.
    void setLongDisplay(bool on);
    bool longDisplay() const { return longDisplay_; }
    // What the box shows at the moment.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool showsLongDate() const;

    bool longDisplay_ = false;
};

class MonthYearBox : public MaskedBox {
    Q_OBJECT
public:
    explicit MonthYearBox(QWidget* parent = nullptr);

    bool isEmptyMonthYear() const { return isEmptyValue(); }
    bool isMonthYear() const { return text::isValidMonthYear(value()); }
};

}  // namespace borvex::ui
