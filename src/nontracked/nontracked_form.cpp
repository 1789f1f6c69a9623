/*
 * Creates the named child widgets the non-tracked windows lay out. Each widget is given its parent
 * at construction, so the parent's Qt ownership deletes it. onClick wires a button to a handler
 * run through ui::guarded.
 */
#include "nontracked/nontracked_form.h"

#include "platform/ui/error_report.h"

namespace borvex::stock::form {

QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // A button that is not auto-default does not become the default when focused, so Enter in a
    // box does not click it.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* box(QWidget* parent, const QString& name, int maxLength) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    // A zero or negative maxLength leaves QLineEdit's own limit.
    if (maxLength > 0) b->setMaxLength(maxLength);
    return b;
}

QLabel* label(QWidget* parent, const QString& text, const QString& name) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty()) l->setObjectName(name);
    return l;
}

QGroupBox* group(QWidget* parent, const QString& name, const QString& caption) {
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(name);
    return g;
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& caption) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

ui::BoundGrid* grid(ui::MessageService& messages, QWidget* parent, const QString& name,
                    const QList<ui::GridColumn>& columns, const QString& title) {
    auto* g = new ui::BoundGrid(messages, parent);
    g->setObjectName(name);
    // The grid is built hidden; the caller shows it.
    ui::configureGrid(g, columns, {}, messages);
    if (!title.isEmpty()) g->setTitle(title);
    g->hide();
    return g;
}

void onClick(QPushButton* b, ui::MessageService& messages, std::function<void()> handler) {
    // The lambda holds messages by reference, so the service must outlive the button. Using b as
    // the context ends the connection when the button is destroyed.
    QObject::connect(b, &QPushButton::clicked, b,
                     [&messages, handler] { ui::guarded(messages, handler); });
}

}  // namespace borvex::stock::form
