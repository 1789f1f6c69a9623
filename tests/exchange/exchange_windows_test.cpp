/*
 * Drives the three delivery-note exchange windows as a user would, through named widgets, typed
 * text, clicks and queued answers to messages. T_livdk takes notes into its work file and, on
 * Cmdfin, writes EXBL<number>.mdb to the folder named by CHEMIN.DK, then offers a removable-drive
 * copy and mail. T_dkliv reads such a file from that folder or the drive, checks its header fields
 * and creates units, while T_extract writes a CSV from its own work file. ExchangeWindows builds
 * the dossier and registry each test starts from, and sentFile produces the file a sender would
 * send.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>

#include "exchange/T_dkliv.h"
#include "exchange/T_extract.h"
#include "exchange/T_livdk.h"
#include "exchange/note_export.h"
#include "exchange/received_file.h"
#include "fixtures/ui_harness.h"
#include "platform/os/settings.h"
#include "platform/print/print_service.h"
#include "platform/ui/bound_grid.h"
#include "smtp_sink.h"
#include "stock/stock_fixture.h"

namespace borvex::exchange {
namespace {

using testing::click;
using testing::textOf;
using testing::type;

// A dossier with delivery note 001234 (two tracked units and a text line), the exchange folder
// named by CHEMIN.DK and a removable drive, and the three exchange windows registered.
struct ExchangeWindows {
    // The installation code for the stock context; with KA no supplier is preset on integration,
    // with KD it is 000017.
    explicit ExchangeWindows(const QString& inst = "KA")
        : stock(inst),
          settings(stock.dossier.programFolder()),
          print(stock.dossier.root() + "/pdf"),
          ctx{stock.state, messages, windows, settings, print} {
        // The windows take their work and program folders from the shared state, so both point
        // into the dossier.
        stock.state.rep_tri = stock.dossier.workFolder();
        stock.state.rep_prg = stock.dossier.programFolder();
        exchangeFolder = stock.dossier.root() + "/echange/";
        drive = stock.dossier.root() + "/cle/";
        QDir().mkpath(exchangeFolder);
        QDir().mkpath(drive);
        // CHEMIN.DK names the exchange folder; tests rewrite it to point elsewhere.
        writeChemin(exchangeFolder);
        settings.setValue(os::settings_keys::kRemovableDrive, drive);
        db::Database sales = stock.dossier.open("vente.mdb");
        sales.exec(
            "INSERT INTO strlive (fac_aa, fac_no, fac_lg, fac_mon, fac_clt, fac_datf) "
            "VALUES ('2024', '001234', 'ENT', 'EUR', '000321', '10/05/2024')");
        // Note 000777 has a header but no lines, which the export window refuses with "Aucune
        // ligne sur ce Bon Livraison".
        sales.exec("INSERT INTO strlive (fac_aa, fac_no, fac_lg) VALUES ('2024', '000777', 'ENT')");
        const char* lines[][3] = {
            {"001", "24040001", "13"}, {"002", "", "0"}, {"003", "24040002", "20"}};
        for (const auto& l : lines)
            sales.exec(
                "INSERT INTO strlivl (fac_aa, fac_no, fac_lg, fac_imm, fac_ht) "
                "VALUES ('2024', '001234', ?, ?, ?)",
                {l[0], l[1], QString(l[2]).toDouble()});
        // Both units are recorded as sold on note 001234 on 10/05/2024, the date the integration
        // later proposes for delivery.
        for (const char* imm : {"24040001", "24040002"})
            stock.addUnit(imm, {{"ref_art", "RF-100"},
                                {"fou_imm", ""},
                                {"lot_art", "L1"},
                                {"num_vte", "001234"},
                                {"dat_vte", "10/05/2024"}});
        windows.registerWindow("T_livdk", [this] { return new T_livdk(ctx); });
        windows.registerWindow("T_dkliv", [this] { return new T_dkliv(ctx); });
        windows.registerWindow("T_extract", [this] { return new T_extract(ctx); });
    }
    ~ExchangeWindows() {
        windows.unloadAll();
        testing::settle();
    }
    // Truncates CHEMIN.DK in the program folder and writes the folder followed by CR LF.
    void writeChemin(const QString& folder) {
        QFile f(QDir(stock.dossier.programFolder()).filePath("CHEMIN.DK"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write((folder + "\r\n").toUtf8());
    }
    // A window that fails to open fails the test with every message shown so far, joined by "|". A
    // window that opens is shown, so visibility and focus checks hold.
    QWidget* open(const QString& name) {
        QWidget* w = windows.open(name);
        if (!w) ADD_FAILURE() << messages.shown.join("|").toStdString();
        if (w) testing::showWindow(w);
        return w;
    }
    // The integration window: "Fichier", the sender's note number typed, its file read.
    void chooseFile(QWidget* w, const QString& number) {
        click(w, "cmdok1");
        type(w, "txtchoix", number);
        testing::tab();
        click(w, "Cmdok2");
    }
    // Types a note number and presses OK.
    void take(QWidget* w, const QString& number) {
        type(w, "txtchoix", number);
        click(w, "Cmdok");
    }
    // Counts tripro rows in any database file: the exchange file, the drive copy or a work file.
    int rows(const QString& path) {
        db::Database db = db::Database::openPath(path);
        return db.scalar("SELECT COUNT(*) FROM tripro").toInt();
    }
    // Rows currently held by the query model of the DBGrid4 grid.
    int gridRows(QWidget* w) {
        return testing::child<ui::BoundGrid>(w, "DBGrid4")->queryModel()->rowCount();
    }

    // Declared before ctx, which is built from them last; the destructor unloads the windows
    // before these members go.
    testing::StockContext stock;
    ui::ScriptedMessages messages;
    ui::WindowRegistry windows;
    os::Settings settings;
    print::PrintService print;
    shell::AppContext ctx;
    QString exchangeFolder;
    QString drive;
};

TEST(ExportWindow, NumbersTakenThenFileWrittenAndCopied) {
    ExchangeWindows run;
    QPointer<QWidget> w = run.open("T_livdk");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Intégration Bon Livraison");
    EXPECT_FALSE(testing::child(w, "DBGrid4")->isVisible());

    // Zero formats to 000000, which is not taken as a number, so the field is emptied and keeps
    // the focus; 12 is padded to 000012.
    type(w, "txtchoix", "0");  // formats to 000000: emptied, the focus stays
    testing::tab();
    EXPECT_EQ(textOf(w, "txtchoix"), "");
    EXPECT_EQ(testing::focusedName(), "txtchoix");
    type(w, "txtchoix", "12");
    testing::tab();
    EXPECT_EQ(textOf(w, "txtchoix"), "000012");

    // Each refusal shows exactly one message and adds no row: 999 is unknown, 12'3 is not a number
    // and is refused as unknown, and 000777 has no lines.
    const struct {
        const char* typed;
        const char* message;
    } refused[] = {{"999", "Bon Livraison inconnu"},
                   {"12'3", "Bon Livraison inconnu"},  // not a number: no note, no SQL text
                   {"777", "Aucune ligne sur ce Bon Livraison"}};
    for (const auto& c : refused) {
        run.messages.clear();
        run.take(w, c.typed);
        EXPECT_EQ(run.messages.shown, QStringList{c.message}) << c.typed;
    }
    // Note 000777 was the first found: it names the file, though it brought no row.
    run.take(w, "1234");
    EXPECT_TRUE(testing::child(w, "DBGrid4")->isVisible());
    EXPECT_EQ(run.gridRows(w), 2);  // the text line gives no row
    // Taking a note again appends its rows, 2 then 4, and the exported file carries all four.
    run.take(w, "1234");
    EXPECT_EQ(run.gridRows(w), 4);  // the same note again

    run.messages.clear();
    // Answers are used in the order the questions come: yes to the drive copy, no to mail.
    run.messages.answer(true);   // removable drive
    run.messages.answer(false);  // no mail
    click(w, "Cmdfin");
    testing::settle();
    // The file is named after 000777, the first note found, not 001234 whose rows it holds.
    const QString file = run.exchangeFolder + "EXBL000777.mdb";
    EXPECT_EQ(run.messages.shown, (QStringList{"Enregistrement sur : " + file,
                                               "Enregistrement du fichier sur disquette ? ",
                                               "Veuillez mettre la disquette dans le lecteur",
                                               "Envoi du fichier par internet ? "}));
    // The QPointer is null, so the window was deleted after the last question.
    EXPECT_FALSE(w);  // closed
    EXPECT_EQ(run.rows(file), 4);
    EXPECT_EQ(run.rows(run.drive + "tripro.mdb"), 4);
}

TEST(ExportWindow, FailedCopySaidAndTriedAgain) {
    ExchangeWindows run;
    // CHEMIN.DK now names a folder not yet created, so the first copy fails.
    const QString missing = run.stock.dossier.root() + "/pas_encore/";
    run.writeChemin(missing);
    QPointer<QWidget> w = run.open("T_livdk");
    ASSERT_TRUE(w);
    run.take(w, "1234");
    run.messages.clear();
    // The first attempt fails: the folder is made while the message shows, then Oui retries.
    run.messages.onShow = [&](const QString& text) {
        if (text.startsWith("Copie impossible")) QDir().mkpath(missing);
    };
    run.messages.answer(true);   // try again
    run.messages.answer(false);  // no removable drive
    run.messages.answer(true);   // mail: the send frame shows
    click(w, "Cmdfin");
    testing::settle();
    // Four messages in all; the second is the failure, which names the full target path and ends
    // with the retry question.
    ASSERT_EQ(run.messages.shown.size(), 4) << run.messages.shown.join("|").toStdString();
    EXPECT_TRUE(
        run.messages.shown[1].startsWith("Copie impossible sur " + missing + "EXBL001234.mdb"))
        << run.messages.shown[1].toStdString();
    EXPECT_TRUE(run.messages.shown[1].endsWith("Recommencer ?"));
    // The retried copy holds the two unit rows of note 001234.
    EXPECT_EQ(run.rows(missing + "EXBL001234.mdb"), 2);
    ASSERT_TRUE(w);
    // The exchange file name is kept in the shared state for the mail step.
    EXPECT_EQ(run.stock.state.fic_exbl, "EXBL001234.mdb");
    // With mail chosen, the window stays open on its send frame Frame1 instead of closing.
    EXPECT_TRUE(testing::child(w, "Frame1")->isVisible());
    EXPECT_FALSE(testing::child(w, "Frame3")->isVisible());
}

TEST(ExportWindow, MailSentFromTheSendFrame) {
    // The sink accepts this login and password, and the same pair is stored in strmail for the
    // window to send with.
    const QString login = "bl@borvex.test", password = "Pa55-mail";
    testing::SmtpSink sink(login, password);
    // The sink may be unable to start here; the test is then skipped with its reason instead of
    // failing.
    if (!sink.skipReason.isEmpty()) GTEST_SKIP() << sink.skipReason.toStdString();
    ExchangeWindows run;
    run.stock.dossier.open("mail.mdb")
        .exec("INSERT INTO strmail (expediteur, destinataire, motpasse) VALUES (?, ?, ?)",
              {login, "depot@borvex.test", password});
    // The SMTP settings point the window at the local sink, its port and its certificate file.
    run.settings.setValue(os::settings_keys::kSmtpServer, "127.0.0.1");
    run.settings.setValue(os::settings_keys::kSmtpPort, sink.port);
    run.settings.setValue(os::settings_keys::kSmtpTrustFile, sink.certificate);
    QPointer<QWidget> w = run.open("T_livdk");
    ASSERT_TRUE(w);
    run.take(w, "1234");
    // No to the drive copy and yes to mail, so Cmdfin leaves the send frame showing.
    run.messages.answer(false);
    run.messages.answer(true);
    click(w, "Cmdfin");
    testing::settle();
    ASSERT_TRUE(w);
    click(w, "cmdextract");
    testing::settle();
    EXPECT_FALSE(w) << run.messages.last().toStdString();  // sent: the window closes
    ASSERT_EQ(sink.count(), 1);
    // The subject is "Bon de livraison" followed directly by the note number, with no space.
    EXPECT_EQ(sink.read(1, "subject"), "Bon de livraison001234");
    QFile sent(run.exchangeFolder + "EXBL001234.mdb");
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    // The attachment is byte for byte the exchange file in the exchange folder.
    EXPECT_EQ(sink.read(1, "attachment-EXBL001234.mdb"), sent.readAll());
    // No message shown during the run may contain the mail password.
    for (const QString& shown : run.messages.shown) EXPECT_FALSE(shown.contains(password));
}

// An exchange file of two units as a sender writes it, in the exchange folder.
QString sentFile(ExchangeWindows& run, const QString& name) {
    // Takes note 001234 for KA into the work file, closes that connection, then copies the work
    // file into the exchange folder under the given name.
    db::Database sales = run.stock.dossier.open("vente.mdb");
    db::Database work = run.stock.dossier.openWork("tripro.mdb");
    takeDeliveryNote(sales, run.stock.db, work, "001234", "KA");
    work.close();
    const QString path = run.exchangeFolder + name;
    QFile::copy(run.stock.dossier.workFolder() + "tripro.mdb", path);
    return path;
}

TEST(IntegrationWindow, ReceivedFileShownHeaderCheckedUnitsCreated) {
    ExchangeWindows run;
    sentFile(run, "EXBL001234.mdb");
    QPointer<QWidget> w = run.open("T_dkliv");
    ASSERT_TRUE(w);
    // "Fichier" is checked by default, so cmdok1 opens the file choice Frame3 with the exchange
    // folder filled in.
    EXPECT_TRUE(testing::child<QRadioButton>(w, "Option1_1")->isChecked());  // "Fichier"
    click(w, "cmdok1");
    EXPECT_TRUE(testing::child(w, "Frame3")->isVisible());
    EXPECT_EQ(textOf(w, "txtfic"), run.exchangeFolder);

    // A file that is not there: said, and the window stays on the choice.
    type(w, "txtchoix", "55");
    testing::tab();
    // Typing 55 and leaving the field fills txtfic with the padded file name EXBL000055.mdb.
    EXPECT_EQ(textOf(w, "txtfic"), run.exchangeFolder + "EXBL000055.mdb");
    click(w, "Cmdok2");
    EXPECT_TRUE(run.messages.last().startsWith("Fichier d'échange introuvable"));
    EXPECT_TRUE(testing::child(w, "Frame3")->isVisible());

    type(w, "txtchoix", "1234");
    testing::tab();
    click(w, "Cmdok2");
    // Reading the file hides the choice and lists the two units of note 001234; the text line
    // gives none.
    EXPECT_FALSE(testing::child(w, "Frame3")->isVisible());
    EXPECT_EQ(textOf(w, "Label7"), "2 produits à intégrer");
    EXPECT_EQ(run.gridRows(w), 2);
    click(w, "Cmdint");
    EXPECT_TRUE(testing::child(w, "Frame1")->isVisible());
    // The header proposes the note's number and date, and leaves the order date as its empty mask.
    EXPECT_EQ(textOf(w, "txtnumvte"), "001234");
    EXPECT_EQ(textOf(w, "lblnumvte"), "001234");
    EXPECT_EQ(textOf(w, "Mskdatvte"), "10/05/2024");
    EXPECT_EQ(textOf(w, "Mskdatcde"), "__/__/____");
    EXPECT_EQ(textOf(w, "txtfournis"), "");  // KA: no preset supplier

    run.messages.clear();
    testing::focusOn(w, "mskdatdlv");
    // Focusing the delivery date proposes the note's date, 10/05/2024; a later date is refused and
    // the focus stays in the field.
    EXPECT_EQ(textOf(w, "mskdatdlv"), "10/05/2024");  // the note's date proposed
    type(w, "mskdatdlv", "11/05/2024");               // after the note: refused
    testing::tab();
    EXPECT_EQ(run.messages.shown, QStringList{"date invalide"});
    EXPECT_EQ(testing::focusedName(), "mskdatdlv");
    type(w, "mskdatdlv", "09/05/2024");
    testing::tab();
    // 31/02/2024 is not a real date, so it is refused and the field goes back to the mask.
    type(w, "Mskdatcde", "31/02/2024");
    testing::tab();
    EXPECT_EQ(run.messages.last(), "date invalide");
    EXPECT_EQ(textOf(w, "Mskdatcde"), "__/__/____");
    // An unknown supplier code is refused and cleared; 17 is padded to 000017 and its name is
    // shown.
    type(w, "txtfournis", "99");
    testing::tab();
    EXPECT_EQ(run.messages.last(), "Code fournisseur inconnu");
    EXPECT_EQ(textOf(w, "txtfournis"), "");
    type(w, "txtfournis", "17");
    testing::tab();
    EXPECT_EQ(textOf(w, "txtfournis"), "000017");
    EXPECT_EQ(textOf(w, "lblfournis"), "IMPLANTS SA");
    run.messages.clear();
    // A complete header creates the units and closes the window with no message.
    click(w, "Cmdok");
    testing::settle();
    EXPECT_FALSE(w);
    EXPECT_TRUE(run.messages.shown.isEmpty()) << run.messages.last().toStdString();
    const auto unit = run.stock.db.selectOne("SELECT * FROM strproduit WHERE imm_art = '24050002'");
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->text("fou_imm"), "24040002");
    EXPECT_EQ(unit->text("dat_dlv"), "09/05/2024");
    EXPECT_EQ(unit->text("fou_cde"), "000017");
    EXPECT_DOUBLE_EQ(unit->number("pro_pac"), 20.0);
}

TEST(IntegrationWindow, ForeignFileRefusedAndThePickerFillsTheSupplier) {
    // With KD, supplier 000017 is preset on the header.
    ExchangeWindows run("KD");
    // EXBL000001.mdb holds plain text, not a database, and must be refused as damaged.
    QFile junk(run.exchangeFolder + "EXBL000001.mdb");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("ceci n'est pas une base");
    junk.close();
    sentFile(run, "EXBL000002.mdb");
    QPointer<QWidget> w = run.open("T_dkliv");
    ASSERT_TRUE(w);
    click(w, "cmdok1");
    type(w, "txtchoix", "1");
    testing::tab();
    click(w, "Cmdok2");
    EXPECT_TRUE(run.messages.last().startsWith("Fichier d'échange endommagé"))
        << run.messages.last().toStdString();
    // A damaged file leaves nothing in the integration work file tridkliv.mdb.
    EXPECT_EQ(run.rows(run.stock.dossier.workFolder() + "tridkliv.mdb"), 0);

    run.messages.clear();
    type(w, "txtchoix", "1x");  // a number names a file: digits only
    testing::tab();
    // A non-digit is refused with its own message and the field is cleared.
    EXPECT_EQ(run.messages.shown,
              QStringList{"Le N° de Bon Livraison ne doit contenir que des chiffres"});
    EXPECT_EQ(textOf(w, "txtchoix"), "");
    type(w, "txtchoix", "2");
    testing::tab();
    click(w, "Cmdok2");
    click(w, "Cmdint");
    EXPECT_EQ(textOf(w, "txtfournis"), "000017");  // KD's supplier
    // The supplier picker DBGrid1 replaces the header frame; activating its only row fills in the
    // supplier and returns to Frame1.
    click(w, "cmdfournis");
    auto* picker = testing::child<ui::BoundGrid>(w, "DBGrid1");
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FALSE(testing::child(w, "Frame1")->isVisible());
    ASSERT_EQ(picker->queryModel()->rowCount(), 1);
    emit picker->rowActivated(0);
    EXPECT_TRUE(testing::child(w, "Frame1")->isVisible());
    EXPECT_EQ(textOf(w, "lblfournis"), "IMPLANTS SA");
}

// A file refused as it is read (a row no window would write, more rows than the month of its
// delivery note has numbers left) leaves the window on the choice and its work file empty.
TEST(IntegrationWindow, RefusedFileLeavesTheWindowOnTheChoice) {
    ExchangeWindows run;
    // Row 2 of the sent file gets a pro_vte of "Infinity", a value no window would write.
    const QString path = sentFile(run, "EXBL001234.mdb");
    {
        db::Database file = db::Database::openPath(path);
        file.exec("UPDATE tripro SET pro_vte = 'Infinity' WHERE rowid = 2");
    }
    QPointer<QWidget> w = run.open("T_dkliv");
    ASSERT_TRUE(w);
    run.chooseFile(w, "1234");
    // The refusal names the row, the column and the value; the window stays on the choice with
    // Cmdint hidden and the work file empty.
    EXPECT_EQ(run.messages.last(),
              "Fichier refusé, rien n'a été intégré : ligne 2, zone pro_vte (Infinity) : montant "
              "incorrect");
    EXPECT_TRUE(testing::child(w, "Frame3")->isVisible());
    EXPECT_FALSE(testing::child(w, "Cmdint")->isVisible());
    EXPECT_EQ(run.rows(run.stock.dossier.workFolder() + "tridkliv.mdb"), 0);

    {
        db::Database file = db::Database::openPath(path);
        // The amount is made valid again, so only the numbering limit can refuse the file.
        file.exec("UPDATE tripro SET pro_vte = 20 WHERE rowid = 2");
    }
    run.stock.addUnit("24059998");  // one number left in May 2024, the file's month
    // Cmdok2 reads the same file again; two units against one free number gives kLongExchangeFile
    // with 2 and 1.
    click(w, "Cmdok2");
    EXPECT_EQ(run.messages.last(), kLongExchangeFile.arg(2).arg(1));
    EXPECT_TRUE(testing::child(w, "Frame3")->isVisible());
    EXPECT_EQ(run.rows(run.stock.dossier.workFolder() + "tridkliv.mdb"), 0);
}

// A serial the supplier's units already carry is found when the units would be written: said,
// nothing written, the window left on its header.
TEST(IntegrationWindow, SerialAlreadyInStockRefusedOnOk) {
    ExchangeWindows run;
    sentFile(run, "EXBL001234.mdb");
    // An existing unit already carries supplier serial 24040002 for supplier 000017, the second
    // unit of the sent file.
    run.stock.addUnit("24030009", {{"fou_imm", "24040002"}, {"fou_cde", "000017"}});
    QPointer<QWidget> w = run.open("T_dkliv");
    ASSERT_TRUE(w);
    run.chooseFile(w, "1234");
    click(w, "Cmdint");
    type(w, "txtfournis", "17");
    testing::tab();
    // The unit count taken before Cmdok must be the same after the refusal: nothing is written.
    const int units = run.stock.count("SELECT COUNT(*) FROM strproduit");
    click(w, "Cmdok");
    testing::settle();
    ASSERT_TRUE(w);
    EXPECT_EQ(run.messages.last(),
              "Fichier refusé, rien n'a été intégré : ligne 2, zone imm_art (24040002) : N° de "
              "série fournisseur déjà en stock");
    // The window stays on its header Frame1 so the user can correct it.
    EXPECT_TRUE(testing::child(w, "Frame1")->isVisible());
    EXPECT_EQ(run.stock.count("SELECT COUNT(*) FROM strproduit"), units);
}

TEST(IntegrationWindow, RemovableDriveAskedThenItsFileRead) {
    ExchangeWindows run;
    sentFile(run, "EXBL001234.mdb");
    // The drive as the settings write it, with the old separators.
    QString drive = run.drive;
    // QString::replace changes drive in place; run.drive keeps its forward slashes for the copy
    // below.
    run.settings.setValue(os::settings_keys::kRemovableDrive, drive.replace('/', '\\'));
    // The drive holds the file under the work file's name, tripro.mdb.
    QFile::copy(run.exchangeFolder + "EXBL001234.mdb", run.drive + "tripro.mdb");
    QPointer<QWidget> w = run.open("T_dkliv");
    ASSERT_TRUE(w);
    // Option1_0 reads from the removable drive.
    testing::child<QRadioButton>(w, "Option1_0")->setChecked(true);
    // No to the confirmation leaves the drive frame Frame2 showing and reads nothing.
    run.messages.answer(false);
    click(w, "cmdok1");
    EXPECT_EQ(run.messages.shown,
              QStringList{"Etes-vous sûr de vouloir intégrer une disquette ? "});
    EXPECT_TRUE(testing::child(w, "Frame2")->isVisible());
    run.messages.clear();
    // Yes asks for the disk, then reads it: Frame2 hides and the two units are listed.
    run.messages.answer(true);
    click(w, "cmdok1");
    EXPECT_EQ(run.messages.shown, (QStringList{"Etes-vous sûr de vouloir intégrer une disquette ? ",
                                               "Mettre la disquette dans le lecteur"}));
    EXPECT_FALSE(testing::child(w, "Frame2")->isVisible());
    EXPECT_EQ(textOf(w, "Label7"), "2 produits à intégrer");
}

TEST(ExtractionWindow, CsvWrittenFromItsOwnWorkFile) {
    ExchangeWindows run;
    QPointer<QWidget> exportWindow = run.open("T_livdk");
    ASSERT_TRUE(exportWindow);
    // The export window holds note 1234 in tripro.mdb while the extraction window takes the same
    // note.
    run.take(exportWindow, "1234");
    QPointer<QWidget> w = run.open("T_extract");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Extraction Bon Livraison");
    run.take(w, "1234");
    EXPECT_EQ(run.gridRows(w), 2);
    // The export's rows are still there: each window has its own work file.
    EXPECT_EQ(run.gridRows(exportWindow), 2);
    EXPECT_EQ(run.rows(run.stock.dossier.workFolder() + "tripro.mdb"), 2);

    run.messages.clear();
    click(w, "Cmdfin");
    // The CSV goes to the data folder as Mvtbl plus the note number; the row count is shown before
    // the completion message.
    const QString path = run.stock.dossier.dataFolder() + "Mvtbl001234.csv";
    EXPECT_EQ(run.messages.shown, (QStringList{"2", "FICHIER " + path + "TERMINE"}));
    QFile csv(path);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[1], "24040001,,RF-100,L1,,,,,BL,001234,10/05/2024,000321,,13,\r");
}

}  // namespace
}  // namespace borvex::exchange
