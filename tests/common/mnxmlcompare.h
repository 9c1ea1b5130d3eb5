// Comparing parsed XML: two element trees, or what a plan file written from a
// plan that was read keeps of the file it was read from.
#pragma once

#include <QString>

class QDomElement;

// Where two elements first differ (tag, attributes and their values, child
// elements in order, text), as a path with the two sides; empty when the
// trees are the same. Attribute order and white space between elements do
// not count.
QString firstXmlDifference(const QDomElement &expected, const QDomElement &actual);
