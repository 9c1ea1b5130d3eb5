// The Guest Chart page: the guests (or their groups) in alphabetical rows
// with where each sits, split into side-by-side columns.
#pragma once

class MNDocument;
class MNHTMLDocument;
struct MNChartOptions;

// Starts a fresh page and fills it; returns how many guests passed the
// filter (the page stays empty when none did).
int buildGuestChartPage(MNHTMLDocument &page, const MNDocument &document,
                        const MNChartOptions &options);
