/*
 * Builds two document print windows on DocumentPrintWindow; each passes its static windowSpec to
 * the base constructor and overrides makeLayout, which fills parts of the print environment before
 * it creates the layout. T_docbarre reuses T_docedt2's spec and hides Frame8. Its makeLayout sets
 * the environment's factoring clause from the settings, then builds a BarcodeLayout. T_docedt3
 * adds three groups of radio buttons to the window. choices() reads them at print time, and
 * makeLayout uses the result to pick the letterhead pictures by file prefix and to configure the
 * ExportLayout.
 */
#include "printing/layout_windows.h"

#include <QEvent>
#include <QVBoxLayout>

#include "platform/os/files.h"
#include "printing/barcode_layout.h"

namespace borvex::printing {

namespace {

// The frame must already have a layout (optionFrame gives it one). Each button is appended below
// those added before it.
QRadioButton* option(const QString& name, const QString& caption, QGroupBox* frame) {
    auto* b = new QRadioButton(caption, frame);
    b->setObjectName(name);
    frame->layout()->addWidget(b);
    return b;
}

QGroupBox* optionFrame(const QString& name, const QString& caption, QWidget* parent) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    // Constructing the layout with the group box as parent installs it as the box's layout, which
    // option() relies on.
    new QVBoxLayout(f);
    return f;
}

}  // namespace

// ---- T_docbarre ----

PrintWindowSpec T_docbarre::windowSpec() {
    // Starts from T_docedt2's spec, so all its other settings carry over.
    PrintWindowSpec s = T_docedt2::windowSpec();
    s.name = QStringLiteral("T_docbarre");
    s.layout = nullptr;  // makeLayout(): the layout's own factoring clause
    return s;
}

T_docbarre::T_docbarre(shell::AppContext& ctx, QWidget* parent)
    : DocumentPrintWindow(ctx, windowSpec(), parent) {
    // A title already set is kept; the default applies only when the title is empty.
    setWindowTitle(windowTitle().isEmpty() ? QStringLiteral("Edition avec codes barre")
                                           : windowTitle());
    // Lines are printed one by one in this layout.
    Frame8->hide();
    fitOverCaller();
}

std::unique_ptr<DocumentPrinter> T_docbarre::makeLayout(DocumentSource& source,
                                                        print::Printer& printer,
                                                        PrintEnvironment& env) {
    // Set before the layout is constructed, so the layout finds the barcode clause in env.
    env.factoringClause = barcodeFactoringClause(ctx_.settings);
    return std::make_unique<BarcodeLayout>(source, printer, env);
}

// ---- T_docedt3 ----

PrintWindowSpec T_docedt3::windowSpec() {
    PrintWindowSpec s;
    s.name = QStringLiteral("T_docedt3");
    s.recapForAll = true;
    s.dialogAlways = false;  // the current printer
    s.allPictures = false;
    return s;
}

T_docedt3::T_docedt3(shell::AppContext& ctx, QWidget* parent)
    : DocumentPrintWindow(ctx, windowSpec(), parent) {
    if (windowTitle().isEmpty()) setWindowTitle(QStringLiteral("Edition BROSSEL /HALDERVIN/PENTARO"));
    Frame9 = optionFrame(QStringLiteral("Frame9"), QString(), Frame2);
    Option4_0 = option(QStringLiteral("Option4_0"), QStringLiteral("Pentaro"), Frame9);
    Option4_1 = option(QStringLiteral("Option4_1"), QStringLiteral("VUM"), Frame9);
    // Frame9 goes first in Frame2, above its existing widgets. The cast requires Frame2's layout
    // to be a box layout.
    static_cast<QBoxLayout*>(Frame2->layout())->insertWidget(0, Frame9);

    Frame6 = optionFrame(QStringLiteral("Frame6"), QStringLiteral("Choix du texte"), this);
    Option1_0 = option(QStringLiteral("Option1_0"), QStringLiteral("Matériel implantable"), Frame6);
    Option1_1 = option(QStringLiteral("Option1_1"), QStringLiteral("Matériel instrumental"), Frame6);
    Frame7 = optionFrame(QStringLiteral("Frame7"), QStringLiteral("Choix du texte"), this);
    Option2_3 = option(QStringLiteral("Option2_3"), QStringLiteral("Origine France"), Frame7);
    Option2_2 = option(QStringLiteral("Option2_2"), QStringLiteral("Origine USA"), Frame7);
    auto* texts = new QHBoxLayout;
    texts->addWidget(Frame6);
    texts->addWidget(Frame7);
    // Both text groups share one row, added at the end of the window's own box layout.
    static_cast<QBoxLayout*>(layout())->addLayout(texts);
    // The defaults are Pentaro, implantable and France, so an untouched window gives choices()
    // with vum, originUsa and instrumental all false.
    Option1_0->setChecked(true);
    Option2_3->setChecked(true);
    Option4_0->setChecked(true);
    // The material wording belongs to the Pentaro letterhead.
    connect(Option4_0, &QRadioButton::toggled, Frame6, &QWidget::setVisible);
    Frame8->show();
    // A delivery note offers its options with the valued box showing "N".
    if (!Frame3->isHidden()) Txtval->setText(kNotValued);
    fitOverCaller();
}

bool T_docedt3::eventFilter(QObject* watched, QEvent* event) {
    const bool handled = DocumentPrintWindow::eventFilter(watched, event);
    // Every focus-in on Txtval resets its text to kNotValued after the base filter has run. The
    // base filter's result is still returned.
    if (watched == Txtval && event->type() == QEvent::FocusIn) Txtval->setText(kNotValued);
    return handled;
}

ExportChoices T_docedt3::choices() const {
    ExportChoices c;
    c.vum = Option4_1->isChecked();
    c.originUsa = Option2_2->isChecked();
    // Read from the implantable button, which works because the two buttons are exclusive within
    // Frame6.
    c.instrumental = !Option1_0->isChecked();
    return c;
}

std::unique_ptr<DocumentPrinter> T_docedt3::makeLayout(DocumentSource& source,
                                                       print::Printer& printer,
                                                       PrintEnvironment& env) {
    const ExportChoices c = choices();
    const QString prefix = c.vum ? QStringLiteral("vum_") : QStringLiteral("pen_");
    const auto picture = [&](const QString& name) {
        // With VUM chosen, the files looked up in rep_prg are vum_ent.BMP and vum_pied.BMP;
        // otherwise they are pen_ent.BMP and pen_pied.BMP. A missing file yields a null image.
        const QString path = os::findInFolder(ctx_.state.rep_prg, prefix + name + QStringLiteral(".BMP"));
        return os::fileExists(path) ? QImage(path) : QImage();
    };
    // Resets every picture first, so only the header and footer are set and the rest stay
    // default-constructed.
    env.pictures = Letterhead{};
    env.pictures.header = picture(QStringLiteral("ent"));
    env.pictures.footer = picture(QStringLiteral("pied"));
    return std::make_unique<ExportLayout>(source, printer, env, c);
}

}  // namespace borvex::printing
