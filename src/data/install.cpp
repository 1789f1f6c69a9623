#include "data/install.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "data/layouts.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/os/text_file.h"

namespace borvex::data {

namespace {

// Folders are kept as prefixes ending with a separator, as the path files hold them.
QString asPrefix(const QString& folder) {
    QString f = QDir::fromNativeSeparators(QDir(folder).absolutePath());
    if (!f.endsWith('/')) f += '/';
    return f;
}

void ensureFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        throw db::DbError(db::err::kGeneric,
                          QStringLiteral("Impossible de créer le dossier %1").arg(folder));
}

// A profile column, the option that sets it and the value of a new profile.
struct ProfileField {
    const char* column;
    std::optional<QString> InitOptions::*option;
    const char* fallback;
};
const ProfileField kProfile[] = {
    {"spe_cod", &InitOptions::installation, "KA"},
    {"spe_nom", &InitOptions::company, "BORVEX"},
    {"spe_pied", &InitOptions::footer, ""},
    {"spe_mon", &InitOptions::currency, "EUR"},
    {"spe_cpt", &InitOptions::accountsCurrency, "EUR"},
    {"spe_btl", &InitOptions::btl, "N"},
    {"spe_cdc", &InitOptions::cdc, "N"},
    {"spe_cns", &InitOptions::cns, "N"},
};

QString rateText(double rate) {
    return QString::number(rate, 'g', 10).replace('.', ',');
}

void writeCurrency(db::Database& db, const Currency& c, bool onlyWhenAbsent, QStringList& done) {
    const std::optional<db::Record> stored = db.selectOne(
        "SELECT rowid, mon_lib, mon_euro FROM strmonnaie WHERE mon_cle = ? ORDER BY rowid LIMIT 1",
        {c.code});
    db::Record row;
    row.set("mon_lib", c.label);
    row.set("mon_euro", c.unitsPerEuro);
    const QString what =
        QStringLiteral("%1 %2 (%3 pour un euro)").arg(c.code, c.label, rateText(c.unitsPerEuro));
    if (!stored) {
        row.set("mon_cle", c.code);
        db.insert("strmonnaie", row);
        done << QStringLiteral("monnaie écrite : ") + what;
        return;
    }
    if (onlyWhenAbsent) return;
    if (stored->text("mon_lib") == c.label &&
        stored->value("mon_euro").toDouble() == c.unitsPerEuro)
        return;
    db.updateRowid("strmonnaie", stored->value("rowid").toLongLong(), row);
    done << QStringLiteral("monnaie modifiée : ") + what;
}

void requireCurrency(db::Database& db, const QString& code) {
    if (db.scalar("SELECT COUNT(*) FROM strmonnaie WHERE mon_cle = ?", {code}).toInt() > 0) return;
    throw db::DbError(db::err::kGeneric,
                      QStringLiteral("Monnaie inconnue : %1 (la table des monnaies ne la contient "
                                     "pas ; ajoutez-la avec son taux)")
                          .arg(code));
}

// The profile row: written whole when absent; otherwise the options given change their fields
// and an empty field takes its default. Every change is reported.
void writeProfile(db::Database& db, const InitOptions& o, QStringList& done) {
    const std::optional<db::Record> stored =
        db.selectOne("SELECT rowid, * FROM strspecif ORDER BY rowid LIMIT 1");
    db::Record row;
    QStringList changed;
    for (const ProfileField& f : kProfile) {
        const QString column = QString::fromLatin1(f.column);
        const std::optional<QString>& option = o.*(f.option);
        const QString fallback = QString::fromUtf8(f.fallback);
        if (!stored) {
            row.set(column, option.value_or(fallback));
            continue;
        }
        const QVariant now = stored->value(column);
        QString wanted;
        if (option)
            wanted = *option;
        else if (now.isNull() || (now.toString().isEmpty() && !fallback.isEmpty()))
            wanted = fallback;
        else
            continue;
        if (!now.isNull() && now.toString() == wanted) continue;
        row.set(column, wanted);
        changed << QStringLiteral("%1 = \"%2\"").arg(column, wanted);
    }
    const QString mon = row.contains("spe_mon") ? row.text("spe_mon") : QString();
    const QString cpt = row.contains("spe_cpt") ? row.text("spe_cpt") : QString();
    if (!mon.isEmpty()) requireCurrency(db, mon);
    if (!cpt.isEmpty()) requireCurrency(db, cpt);
    if (!stored) {
        db.insert("strspecif", row);
        done << QStringLiteral("profil écrit : installation %1, société %2")
                    .arg(row.text("spe_cod"), row.text("spe_nom"));
        return;
    }
    if (changed.isEmpty()) return;
    db.updateRowid("strspecif", stored->value("rowid").toLongLong(), row);
    done << QStringLiteral("profil modifié : ") + changed.join(QStringLiteral(", "));
}

void writeReferenceRows(db::Database& db, const InitOptions& o, QStringList& done) {
    db::Transaction tx(db);
    writeCurrency(db, euroCurrency(), true, done);
    for (const Currency& c : o.currencies) writeCurrency(db, c, false, done);
    writeProfile(db, o, done);
    tx.commit();
}

void writePathFileWhenAbsent(const QString& programFolder, const QString& name,
                             const QString& folder, QStringList& done) {
    const QString path = QDir(programFolder).filePath(name);
    if (QFileInfo::exists(path)) return;
    if (!os::writeLines(path, {folder}))
        throw db::DbError(db::err::kGeneric, QStringLiteral("Impossible d'écrire %1").arg(path));
    done << QStringLiteral("%1 écrit : %2").arg(name, folder);
}

QString upperTrimmed(const QString& s) {
    return s.trimmed().toUpper();
}

}  // namespace

Currency euroCurrency() {
    return {kEuroCode, QStringLiteral("Euro"), 1.0};
}

std::optional<Currency> parseCurrency(const QString& text) {
    const QStringList parts = text.split(':');
    if (parts.size() != 3) return std::nullopt;
    bool ok = false;
    const double rate = QString(parts[2]).trimmed().replace(',', '.').toDouble(&ok);
    const QString code = upperTrimmed(parts[0]);
    if (!ok || code.isEmpty()) return std::nullopt;
    return Currency{code, parts[1].trimmed(), rate};
}

CheckedOptions checkOptions(const InitOptions& in) {
    CheckedOptions out{in, {}};
    InitOptions& o = out.options;
    static const QRegularExpression installationCode(QStringLiteral("^[A-Z0-9]{2}$"));
    if (o.installation) {
        o.installation = upperTrimmed(*o.installation);
        if (!installationCode.match(*o.installation).hasMatch()) {
            out.refusal = QStringLiteral(
                "Code d'installation incorrect : deux lettres ou "
                "chiffres (KA, KG ...)");
            return out;
        }
    }
    if (o.company && o.company->trimmed().isEmpty()) {
        out.refusal = QStringLiteral("Nom de société obligatoire");
        return out;
    }
    for (std::optional<QString>* flag : {&o.btl, &o.cdc, &o.cns}) {
        if (!*flag) continue;
        **flag = upperTrimmed(**flag);
        if (**flag != QLatin1String("O") && **flag != QLatin1String("N")) {
            out.refusal = QStringLiteral("Option incorrecte : O (oui) ou N (non) attendu");
            return out;
        }
    }
    for (std::optional<QString>* code : {&o.currency, &o.accountsCurrency}) {
        if (!*code) continue;
        **code = upperTrimmed(**code);
        if ((*code)->isEmpty() || (*code)->size() > 3) {
            out.refusal = QStringLiteral("Code de monnaie incorrect : trois caractères au plus");
            return out;
        }
    }
    for (Currency& c : o.currencies) {
        c.code = upperTrimmed(c.code);
        if (c.code.isEmpty() || c.code.size() > 3 || !(c.unitsPerEuro > 0) ||
            c.label.trimmed().isEmpty()) {
            out.refusal = QStringLiteral(
                "Monnaie incorrecte : code de trois caractères au plus, "
                "libellé et nombre d'unités pour un euro (> 0)");
            return out;
        }
        if (c.code == kEuroCode && c.unitsPerEuro != 1.0) {
            out.refusal = QStringLiteral("Le taux de l'euro est 1");
            return out;
        }
    }
    return out;
}

QStringList initDossier(const InitOptions& given) {
    const CheckedOptions checked = checkOptions(given);
    if (!checked.ok()) throw db::DbError(db::err::kGeneric, checked.refusal);
    const InitOptions& o = checked.options;
    QStringList done;
    const QString data = asPrefix(o.dataFolder);
    const QString work = asPrefix(o.workFolder);
    ensureFolder(data);
    ensureFolder(work);

    for (const db::DatabaseDef& def : allDatabases()) {
        if (def.folder == db::Folder::Program) continue;  // the dossier list is made by hand
        const QString folder = def.folder == db::Folder::Work ? work : data;
        const QString path = folder + def.fileName;
        const bool existed = QFileInfo::exists(path);
        db::Database db = db::Database::openOrCreate(path);
        const db::UpgradeReport r = db::upgrade(db, def.tables);
        if (!existed) {
            done << QStringLiteral("créé : %1").arg(path);
        } else {
            for (const QString& t : r.tablesCreated)
                done << QStringLiteral("table ajoutée : %1 %2").arg(def.fileName, t);
            for (const QString& c : r.columnsAdded)
                done << QStringLiteral("colonne ajoutée : %1 %2").arg(def.fileName, c);
            for (const QString& i : r.indexesCreated)
                done << QStringLiteral("index ajouté : %1 %2").arg(def.fileName, i);
        }
        if (def.fileName == QLatin1String("borvex.mdb")) writeReferenceRows(db, o, done);
    }

    if (!o.programFolder.isEmpty()) {
        ensureFolder(o.programFolder);
        writePathFileWhenAbsent(o.programFolder, "CHEMIN.QH", data, done);
        writePathFileWhenAbsent(o.programFolder, "TRI.QH", work, done);
    }
    if (done.isEmpty()) done << QStringLiteral("rien à faire : le dossier est à jour");
    return done;
}

}  // namespace borvex::data
