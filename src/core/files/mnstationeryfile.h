// Stationery design files (.mns): document type "stationery", root "root",
// a "version" element (4) and then the design's block as a plan holds it.
#pragma once

#include "mnxmldocument.h"

#include <QString>

class MNStationeryDocument;

constexpr int StationeryFileVersion = 4;

enum class MNStationeryFileResult { Ok, CannotOpen, Malformed, NotStationery };

// A design file read into memory, not yet into a design.
struct MNStationeryFile
{
    MNXMLDocument xml;
    // The "version" value; 0 when missing or not a number.
    int version = 0;
    // The parser's message and position for a malformed file.
    QString errorMessage;
    int errorLine = 0;
    int errorColumn = 0;
};

MNStationeryFileResult loadStationeryFile(const QString &path, MNStationeryFile &file);
// Replaces the design's items and pictures by the file's (the design's
// layout and options become the file's); true when a text item is aligned
// other than centred.
bool readStationeryDesign(const MNStationeryFile &file, MNStationeryDocument &design);
// The file's bytes for a design: no XML declaration, an indent of 1.
QByteArray stationeryFileText(const MNStationeryDocument &design);
// Written whole or not at all; error receives the reason on failure.
bool writeStationeryFile(const MNStationeryDocument &design, const QString &path,
                         QString *error = nullptr);
