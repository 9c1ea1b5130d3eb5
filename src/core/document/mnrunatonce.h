// Two parts of a large plan's copy or comparison that touch nothing in
// common, made at once, one of them on a second thread: such work waits
// mostly on reads of scattered memory, which two cores overlap.
#pragma once

#include <QtGlobal>

#include <exception>
#include <system_error>
#include <thread>

namespace MNRunAtOnce {

// Below this many elements a thread costs more than it saves.
constexpr qsizetype kLargeFrom = 2000;

// Runs here on this thread and there on a second one when large, both here
// otherwise or when no thread is to be had; an exception of either is
// thrown on once both are over.
template<typename Here, typename There>
void run(bool large, const Here &here, const There &there)
{
    std::thread second;
    std::exception_ptr failedThere;
    // Asked once: the answer is read from the system each time.
    static const bool severalCores = std::thread::hardware_concurrency() > 1;
    if (large && severalCores) {
        try {
            second = std::thread([&] {
                try {
                    there();
                } catch (...) {
                    failedThere = std::current_exception();
                }
            });
        } catch (const std::system_error &) {
        }
    }
    if (!second.joinable()) {
        here();
        there();
        return;
    }
    std::exception_ptr failedHere;
    try {
        here();
    } catch (...) {
        failedHere = std::current_exception();
    }
    second.join();
    if (failedHere)
        std::rethrow_exception(failedHere);
    if (failedThere)
        std::rethrow_exception(failedThere);
}

} // namespace MNRunAtOnce
