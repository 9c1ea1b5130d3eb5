// Stationery design files (.mns): document type "stationery", root "root",
// a "version" element (4) and then the design's block as a plan holds it.
#pragma once

#include "mnxmldocument.h"

#include <QString>

class MNStationeryDocument;

constexpr int StationeryFileVersion = 4;

enum class MNStationeryFileResult { Ok, CannotOpen, Malformed, NotStationery, Refused };

// A design file read into memory, not yet into a design.
struct MNStationeryFile
{
    // No design nests deeper or holds more elements than these; a file past
    // them is refused before a tree is built for it.
    static constexpr int MaxDepth = 32;
    static constexpr int MaxElements = 20000;

    MNStationeryFile() = default;
    MNStationeryFile(const MNStationeryFile &) = delete;
    MNStationeryFile &operator=(const MNStationeryFile &) = delete;

    MNXMLDocument xml;
    // The "version" value; 0 when missing or not a number.
    int version = 0;
    // The parser's message and position for a malformed file.
    QString errorMessage;
    int errorLine = 0;
    int errorColumn = 0;
    // Why a refused file is refused, for the user.
    QString refusal;
    // Pictures shown as placeholders after reading the design: unreadable,
    // or past the picture budget a plan has (they keep their bytes, which a
    // save writes back).
    int droppedPictures = 0;
};

// Reads only a regular file of at most 64 MB; a file no design can be (too
// large, nested too deep, too many elements or too long a value, a document
// type declaring entities) is Refused with the reason in refusal.
MNStationeryFileResult loadStationeryFile(const QString &path, MNStationeryFile &file);
// Replaces the design's items and pictures by the file's (the design's
// layout and options become the file's); true when a text item is aligned
// other than centred. The file's tree becomes the design's (no copy is made)
// and must not be read again.
bool readStationeryDesign(MNStationeryFile &file, MNStationeryDocument &design);
// The file's bytes for a design: no XML declaration, an indent of 1.
QByteArray stationeryFileText(const MNStationeryDocument &design);
// Why loadStationeryFile would refuse a file of these bytes (in the user's
// words); empty when it reads them.
QString stationeryTextRefusal(const QByteArray &text);
// Written whole or not at all; error receives the reason on failure.
// A design whose file the reader would refuse is not written (refused set,
// error the reason) and the file on disk stays as it was.
bool writeStationeryFile(const MNStationeryDocument &design, const QString &path,
                         QString *error = nullptr, bool *refused = nullptr);
