/*
 * Runs every registered benchmark inside one application object, choosing the offscreen platform
 * when none is set, then shuts down the benchmark database.
 */
#include <benchmark/benchmark.h>

#include "app/application.h"
#include "benchdb.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    tavlora::TavloraApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tavlora::bench::BenchDb::Shutdown();
    return 0;
}
