#pragma once
// The range of an archive or reactivation window: its bounds as typed, the first empty one,
// and the count messages of each window.

#include <QString>
#include <QStringList>

#include "maintenance/archive_moves.h"

namespace borvex::maintenance {

enum class ArchiveFamily { Slips, Documents, Units };

namespace msg {
inline const QString kStart = QStringLiteral("Debut du traitement");
inline const QString kEnd = QStringLiteral("Fin du traitement");
inline const QString kCompact = QStringLiteral("Veuillez faire un recompactage");
inline const QString kUnitKeyLength = QStringLiteral(" 10 caracteres SVP");
}  // namespace msg

// A typed document or slip number as six digits ("12" -> "000012"); a longer number or a text
// that is not a number stays as typed.
QString sixDigitBound(const QString& typed);

// A unit key is the century and the immatriculation, ten characters of any kind.
bool unitKeyAccepted(const QString& typed);

// The first empty bound, checked in this order; the window gives the focus to its picker (the
// year: its box). No message.
enum class EmptyBound { None, First, Last, Year };
EmptyBound firstEmptyBound(ArchiveFamily family, const QString& first, const QString& last,
                           const QString& year);

// "Nous allons archiver 12 documents", or the window's message when nothing was selected.
QString countMessage(ArchiveFamily family, MoveDirection direction, int count);

// The messages that close a move: "Veuillez faire un recompactage" follows "Fin du traitement"
// except when units are brought back.
QStringList closingMessages(ArchiveFamily family, MoveDirection direction);

}  // namespace borvex::maintenance
