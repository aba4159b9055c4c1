// Running the walks of a text's parts on several threads.
#pragma once

#include <cstddef>
#include <functional>

namespace brinvel {

// Runs job(k) for every k below count, on up to threads threads at once, the
// calling thread among them; where no more threads can be started, fewer
// take all the jobs. The first exception of a job skips the jobs not yet
// started and is thrown again here once every thread has stopped.
void RunParts(size_t count, int threads, const std::function<void(size_t)>& job);

}  // namespace brinvel
