/*
 * Runs data::initDossier and data::parseCurrency on folders made below a QTemporaryDir, which is
 * removed when each test ends. A first run must create every data and work database, the profile
 * row of strspecif in borvex.mdb and the CHEMIN.QH and TRI.QH files. Later runs must be idempotent
 * and must bring older databases up to date without losing their rows. Refused options must throw
 * db::DbError and write nothing. snapshot turns the schema and row counts of a folder into one
 * text, so two runs can be compared with a single equality.
 */
#include "data/install.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "data/layouts.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"

using namespace borvex;

namespace {

// Schema and row counts of every database of a folder, as one comparable text.
QString snapshot(const QString& folder) {
    QString out;
    // Only .mdb files are read, sorted by name, so two snapshots of the same folder list their
    // files in the same order.
    const QStringList files = QDir(folder).entryList({"*.mdb"}, QDir::Files, QDir::Name);
    for (const QString& f : files) {
        // The folder is joined to the file name as it stands, so callers pass folders that end
        // with a slash.
        db::Database db = db::Database::openPath(folder + f);
        out += f + '\n';
        // Ordering sqlite_master by type and name makes the text independent of the order in which
        // tables and indexes were created; the sql column also catches a changed column list.
        for (const db::Record& r :
             db.select("SELECT type, name, sql FROM sqlite_master ORDER BY type, name")) {
            out += r.text("type") + ' ' + r.text("name") + ' ' + r.text("sql") + '\n';
            // Only tables get a row count, because indexes hold no rows of their own; the table
            // name is quoted so that any name can be counted.
            if (r.text("type") == "table")
                out += QString::number(
                           db.scalar(QString("SELECT COUNT(*) FROM \"%1\"").arg(r.text("name")))
                               .toLongLong()) +
                       '\n';
        }
    }
    // An empty or missing folder yields an empty text.
    return out;
}

struct Folders {
    QTemporaryDir tmp;
    // The apostrophe in the company name checks that a quote is stored as typed rather than
    // escaped twice.
    data::InitOptions options() const {
        data::InitOptions o;
        o.programFolder = tmp.path() + "/prg";
        o.dataFolder = tmp.path() + "/data";
        o.workFolder = tmp.path() + "/work";
        o.installation = "KB";
        o.company = "L'OUEST MEDICAL";
        return o;
    }
};

TEST(InitDossier, CreatesEveryDatabaseAndTheProfileOnce) {
    Folders f;
    data::initDossier(f.options());
    // Databases of the program folder are skipped; each of the others must exist under work/ or
    // data/, according to its declared folder.
    for (const db::DatabaseDef& def : data::allDatabases()) {
        if (def.folder == db::Folder::Program) continue;
        const QString folder = def.folder == db::Folder::Work ? "/work/" : "/data/";
        EXPECT_TRUE(QFile::exists(f.tmp.path() + folder + def.fileName))
            << def.fileName.toStdString();
    }
    db::Database main = db::Database::open(f.tmp.path() + "/data/", "borvex.mdb");
    auto profile = main.selectOne("SELECT spe_cod, spe_nom, spe_btl FROM strspecif");
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->text("spe_cod"), "KB");
    EXPECT_EQ(profile->text("spe_nom"), "L'OUEST MEDICAL");  // quote kept as typed
    // No flag is given in the options, so spe_btl takes its default "N".
    EXPECT_EQ(profile->text("spe_btl"), "N");
    EXPECT_TRUE(QFile::exists(f.tmp.path() + "/prg/CHEMIN.QH"));
    EXPECT_TRUE(QFile::exists(f.tmp.path() + "/prg/TRI.QH"));
}

TEST(InitDossier, RunTwiceLeavesTheSameFiles) {
    Folders f;
    data::initDossier(f.options());
    const QString data1 = snapshot(f.tmp.path() + "/data/");
    const QString work1 = snapshot(f.tmp.path() + "/work/");
    QFile chemin(f.tmp.path() + "/prg/CHEMIN.QH");
    ASSERT_TRUE(chemin.open(QIODevice::ReadOnly));
    const QByteArray path1 = chemin.readAll();
    chemin.close();

    // The second run reports one single line and must change neither the schemas nor the row
    // counts, nor the bytes of CHEMIN.QH.
    const QStringList second = data::initDossier(f.options());
    EXPECT_EQ(second, QStringList{"rien à faire : le dossier est à jour"});
    EXPECT_EQ(snapshot(f.tmp.path() + "/data/"), data1);
    EXPECT_EQ(snapshot(f.tmp.path() + "/work/"), work1);
    // The same QFile object is reopened after its earlier close, to read the file as the second
    // run left it.
    ASSERT_TRUE(chemin.open(QIODevice::ReadOnly));
    EXPECT_EQ(chemin.readAll(), path1);
}

TEST(InitDossier, AddsAMissingColumnAndKeepsTheRows) {
    Folders f;
    QDir().mkpath(f.tmp.path() + "/data");
    {
        // An older borvex.mdb: strclient with only its code column and one row.
        db::Database old = db::Database::openOrCreate(f.tmp.path() + "/data/borvex.mdb");
        old.exec("CREATE TABLE strclient (clt_cod TEXT COLLATE NOCASE)");
        old.exec("INSERT INTO strclient (clt_cod) VALUES (?)", {"000042"});
    }
    const QStringList done = data::initDossier(f.options());
    // The report lines are joined and searched, so the column message may sit on any line of the
    // report.
    EXPECT_TRUE(done.join('\n').contains("colonne ajoutée : borvex.mdb strclient."));
    db::Database db = db::Database::open(f.tmp.path() + "/data/", "borvex.mdb");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM strclient").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT clt_cod FROM strclient").toString(), "000042");
    // The column name is matched without case.
    EXPECT_TRUE(db.columns("strclient").contains("clt_nom", Qt::CaseInsensitive));
}

TEST(InitDossier, FailureIsReportedNotFatal) {
    QTemporaryDir tmp;
    // Creating a plain file named "file" makes every folder below it impossible to create.
    QFile blocker(tmp.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    data::InitOptions o;
    o.dataFolder = tmp.path() + "/file/data";  // below a plain file: cannot be made
    o.workFolder = tmp.path() + "/work";
    // The failure surfaces as an exception the caller can catch, rather than ending the program.
    EXPECT_THROW(data::initDossier(o), db::DbError);
}

}  // namespace

namespace {

// Neither an installation nor a company is set, so a fresh dossier gets the defaults KA and BORVEX
// checked below.
data::InitOptions freshOptions(const QTemporaryDir& tmp) {
    data::InitOptions o;
    o.programFolder = tmp.path() + "/prg";
    o.dataFolder = tmp.path() + "/data";
    o.workFolder = tmp.path() + "/work";
    return o;
}

db::Record profileOf(const QTemporaryDir& tmp) {
    db::Database main = db::Database::open(tmp.path() + "/data/", "borvex.mdb");
    // Callers run initDossier first, because the optional is dereferenced without a check; rowid
    // order picks the first profile row written.
    return *main.selectOne("SELECT * FROM strspecif ORDER BY rowid LIMIT 1");
}

// A fresh dossier can make sales documents: the euro, one unit per euro, as every reader takes
// it (a document stores 100000 for it), and the profile's currency.
TEST(InitDossierProfile, NewDossierHasTheEuroAndTheDefaults) {
    QTemporaryDir tmp;
    data::initDossier(freshOptions(tmp));
    db::Database main = db::Database::open(tmp.path() + "/data/", "borvex.mdb");
    const QVector<db::Record> currencies = main.select("SELECT * FROM strmonnaie");
    ASSERT_EQ(currencies.size(), 1);
    EXPECT_EQ(currencies[0].text("mon_cle"), "EUR");
    EXPECT_EQ(currencies[0].text("mon_lib"), "Euro");
    EXPECT_EQ(currencies[0].number("mon_euro"), 1.0);
    const db::Record p = profileOf(tmp);
    const std::pair<const char*, const char*> expected[] = {
        {"spe_cod", "KA"},  {"spe_nom", "BORVEX"}, {"spe_pied", ""}, {"spe_mon", "EUR"},
        {"spe_cpt", "EUR"}, {"spe_btl", "N"},      {"spe_cdc", "N"}, {"spe_cns", "N"}};
    for (const auto& [column, value] : expected) {
        // A missing value must be stored as an empty text, not as Null: for example spe_pied is ""
        // and not Null.
        EXPECT_FALSE(p.value(column).isNull()) << column;
        EXPECT_EQ(p.text(column), value) << column;
    }
}

// Run again with options: only the options given change, each reported; the rest stays.
TEST(InitDossierProfile, OptionsChangeAnExistingDossier) {
    QTemporaryDir tmp;
    data::InitOptions first = freshOptions(tmp);
    first.installation = "kg";
    first.company = "IMPLANTS DU NORD";
    first.footer = "SARL au capital de 8 000 EUR";
    data::initDossier(first);
    // The code "kg" is written as "KG".
    EXPECT_EQ(profileOf(tmp).text("spe_cod"), "KG");  // upper-cased

    data::InitOptions again = freshOptions(tmp);
    // The lower-case "o" is stored as "O", as the check on spe_btl below shows.
    again.btl = "o";
    again.cns = "O";
    // USD is declared in the same options that make it the profile currency; an undeclared code is
    // refused, as the "unknown currency" case shows.
    again.currencies << data::Currency{"USD", "Dollar US", 1.08};
    again.currency = "USD";
    const QStringList done = data::initDossier(again);
    // The report writes the rate with a comma decimal separator, so 1.08 appears as "1,08".
    EXPECT_TRUE(done.contains("monnaie écrite : USD Dollar US (1,08 pour un euro)"))
        << done.join('\n').toStdString();
    EXPECT_TRUE(
        done.contains("profil modifié : spe_mon = \"USD\", spe_btl = \"O\", spe_cns = \"O\""))
        << done.join('\n').toStdString();
    const db::Record p = profileOf(tmp);
    EXPECT_EQ(p.text("spe_cod"), "KG");
    EXPECT_EQ(p.text("spe_nom"), "IMPLANTS DU NORD");
    EXPECT_EQ(p.text("spe_pied"), "SARL au capital de 8 000 EUR");
    EXPECT_EQ(p.text("spe_btl"), "O");
    EXPECT_EQ(p.text("spe_cdc"), "N");
    EXPECT_EQ(p.text("spe_mon"), "USD");
    // spe_cpt keeps EUR even though spe_mon became USD, so the two columns are set independently.
    EXPECT_EQ(p.text("spe_cpt"), "EUR");

    // The same options again: nothing to do. A new rate: the currency changes.
    EXPECT_EQ(data::initDossier(again), QStringList{"rien à faire : le dossier est à jour"});
    data::InitOptions rate = freshOptions(tmp);
    rate.currencies << data::Currency{"USD", "Dollar US", 1.1};
    // Options holding only a currency at a new rate leave the profile alone; 1.1 is reported as
    // "1,1".
    EXPECT_EQ(data::initDossier(rate),
              QStringList{"monnaie modifiée : USD Dollar US (1,1 pour un euro)"});
}

// Refused options: a French message, nothing written, the dossier as it was.
TEST(InitDossierProfile, BadOptionsAreRefusedAndChangeNothing) {
    QTemporaryDir tmp;
    data::initDossier(freshOptions(tmp));
    const db::Record before = profileOf(tmp);
    // Each case spoils a single option; the text of the DbError must start with the case's
    // message.
    struct Case {
        const char* what;
        std::function<void(data::InitOptions&)> set;
        const char* message;
    } cases[] = {
        {"flag", [](data::InitOptions& o) { o.btl = "X"; }, "Option incorrecte"},
        {"installation", [](data::InitOptions& o) { o.installation = "K"; },
         "Code d'installation incorrect"},
        {"empty company", [](data::InitOptions& o) { o.company = " "; },
         "Nom de société obligatoire"},
        {"unknown currency", [](data::InitOptions& o) { o.currency = "USD"; },
         "Monnaie inconnue : USD"},
        {"rate",
         [](data::InitOptions& o) {
             // A rate of 0 is refused.
             o.currencies << data::Currency{"CHF", "Franc", 0};
         },
         "Monnaie incorrecte"},
        {"euro rate",
         [](data::InitOptions& o) {
             // The euro itself may only have a rate of 1.
             o.currencies << data::Currency{"EUR", "Euro", 2};
         },
         "Le taux de l'euro est 1"},
    };
    for (const Case& c : cases) {
        data::InitOptions o = freshOptions(tmp);
        // The valid flag is set beside the invalid option, and the check below on spe_btl proves
        // that it was not written either.
        o.btl = "O";  // a good option beside the bad one is not written either
        c.set(o);
        try {
            data::initDossier(o);
            // When nothing is thrown, the case is marked failed and the loop moves on to the next
            // case.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const db::DbError& e) {
            // startsWith is used, so a message may continue after its fixed start, as "Monnaie
            // inconnue : USD" does with the code.
            EXPECT_TRUE(e.text().startsWith(c.message)) << c.what << ": " << e.text().toStdString();
        }
        const db::Record after = profileOf(tmp);
        EXPECT_EQ(after.text("spe_btl"), before.text("spe_btl")) << c.what;
        db::Database main = db::Database::open(tmp.path() + "/data/", "borvex.mdb");
        // The euro must still be the only currency, so neither CHF nor a second EUR row was
        // written.
        EXPECT_EQ(main.scalar("SELECT COUNT(*) FROM strmonnaie").toInt(), 1) << c.what;
    }
}

// A dossier of an older version: a profile without currency, no currency at all.
TEST(InitDossierProfile, OlderProfileGetsItsMissingValues) {
    QTemporaryDir tmp;
    QDir().mkpath(tmp.path() + "/data");
    {
        db::Database old = db::Database::openOrCreate(tmp.path() + "/data/borvex.mdb");
        // The old profile has only three columns, with no currency and no footer.
        old.exec("CREATE TABLE strspecif (spe_cod TEXT, spe_nom TEXT, spe_btl TEXT)");
        old.exec("INSERT INTO strspecif VALUES ('KB', 'ANCIENNE SOCIETE', 'O')");
    }
    const QStringList done = data::initDossier(freshOptions(tmp));
    // The missing euro is written, and a whole rate is reported without decimals as "1".
    EXPECT_TRUE(done.contains("monnaie écrite : EUR Euro (1 pour un euro)"));
    const db::Record p = profileOf(tmp);
    // Existing values are kept, including spe_btl "O"; only the missing columns get their
    // defaults.
    EXPECT_EQ(p.text("spe_cod"), "KB");
    EXPECT_EQ(p.text("spe_nom"), "ANCIENNE SOCIETE");
    EXPECT_EQ(p.text("spe_btl"), "O");
    EXPECT_EQ(p.text("spe_mon"), "EUR");
    EXPECT_EQ(p.text("spe_cdc"), "N");
    EXPECT_FALSE(p.value("spe_pied").isNull());
}

// The text is code:label:rate, and the rate may use a comma or a point as decimal separator; for
// example "chf:Franc suisse:0.94" gives code CHF and rate 0.94.
TEST(InitDossierProfile, CurrencyOnTheCommandLine) {
    struct Case {
        const char* text;
        bool ok;
        const char* code;
        const char* label;
        double rate;
    } cases[] = {
        {"USD:Dollar US:1,08", true, "USD", "Dollar US", 1.08},
        {"chf:Franc suisse:0.94", true, "CHF", "Franc suisse", 0.94},
        {"GBP:Livre", false, "", "", 0},
        {"GBP:Livre:un", false, "", "", 0},
        {":Rien:1", false, "", "", 0},
    };
    for (const Case& c : cases) {
        // Two fields, a non-numeric rate or an empty code all yield an empty optional.
        const std::optional<data::Currency> parsed = data::parseCurrency(c.text);
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(parsed->code, c.code);
        EXPECT_EQ(parsed->label, c.label);
        EXPECT_DOUBLE_EQ(parsed->unitsPerEuro, c.rate);
    }
}

}  // namespace
