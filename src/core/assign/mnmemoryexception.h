// Raised when memory runs out while the seat search makes its lookups or a
// candidate seating; the run that catches it keeps the best seating found.
#pragma once

#include <exception>

class MNMemoryException : public std::exception
{
public:
    const char *what() const noexcept override { return "out of memory in the seat search"; }
};
