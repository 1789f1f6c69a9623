#pragma once
// A test dossier with the maintenance windows registered, and a few row builders.

#include <QDir>
#include <QFile>

#include "fixtures/ui_harness.h"
#include "maintenance/register.h"
#include "reference/reference_fixture.h"

namespace borvex::testing {

struct MaintenanceContext : ReferenceContext {
    explicit MaintenanceContext(const QString& installation = QStringLiteral("KA"))
        : ReferenceContext(installation) {
        maintenance::registerWindows(ctx);
    }
    ~MaintenanceContext() {
        windows.unloadAll();
        settle();
    }

    // A tracked unit of borvex.mdb (or of `other`); `fields` are column -> value.
    static void addUnit(db::Database& into, const QString& imm, const QVariantMap& fields) {
        db::Record r;
        r.set("imm_art", imm);
        r.set("pro_ann", imm.startsWith('9') ? "19" : "20");
        for (auto it = fields.begin(); it != fields.end(); ++it) r.set(it.key(), it.value());
        into.insert("strproduit", r);
    }
    void addUnit(const QString& imm, const QVariantMap& fields) { addUnit(db, imm, fields); }
    QVariant unitValue(const QString& imm, const QString& column) {
        return db.scalar(QStringLiteral("SELECT %1 FROM strproduit WHERE imm_art = ?").arg(column),
                         {imm});
    }
    QVariant articleValue(const QString& ref, const QString& column) {
        return db.scalar(QStringLiteral("SELECT %1 FROM strarticle WHERE art_ref = ?").arg(column),
                         {ref});
    }
};

// The program-wide state of a log-in, its folders named by one letter: "d" data, "t" work,
// "a" alternate, "u" user.
inline shell::AppState logIn(const char* inst, const char* acc, const char* user) {
    shell::AppState s;
    s.cod_inst = inst;
    s.cod_acc = acc;
    s.cod_uti = user;
    s.rep_don = "d";
    s.rep_tri = "t";
    s.rep_alt = "a";
    s.rep_uti = "u";
    return s;
}

// Writes `bytes` as the file `path` (a damaged or foreign file).
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace borvex::testing
