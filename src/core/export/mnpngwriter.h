// A PNG writer for large opaque pictures (the floor plan exported at up to
// 4096 pixels a side): one cheap filter per row and zlib's fastest level,
// where the general writer tries every filter on every row.
#pragma once

class QImage;
class QIODevice;

// Writes image to device as an 8-bit RGB PNG with the image's resolution.
// Only opaque images are written; false for one with alpha (the caller
// writes it the general way) or when the device fails.
bool writeOpaquePng(const QImage &image, QIODevice &device);
