// Costs of computing in the 6-byte real: the four operations, a page of 1024 raw trace
// values turned into physical values, and reading a typed physical value.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "config/configuration.h"
#include "config/physical_values.h"
#include "platform/real6/decimal_text.h"
#include "platform/real6/real6.h"
#include "ui/conversions.h"

namespace {

using namespace durnax;

// Op chooses a pair of inverse operations at compile time, so `a` stays near 1/3 across
// iterations; that is why two items count for each iteration.
template <char Op>
void BM_Real6Operation(benchmark::State& state) {
  Real6 a = Real6(1) / 3;
  const Real6 b = Real6(7) / 10;
  for (auto _ : state) {
    // Passing b and a through DoNotOptimize keeps the compiler from folding the loop into a
    // constant.
    benchmark::DoNotOptimize(b);
    if constexpr (Op == '+') a = (a + b) - b;
    if constexpr (Op == '*') a = (a * b) / b;
    benchmark::DoNotOptimize(a);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_Real6Operation<'+'>)->Name("BM_Real6AddSubtract");
BENCHMARK(BM_Real6Operation<'*'>)->Name("BM_Real6MultiplyDivide");

void BM_RawToPhysicalPage(benchmark::State& state) {
  auto c = std::make_unique<Configuration>();
  InitConfiguration(*c);
  // Variable 1 is given format 2 with factor 0.1 and offset -20, so each conversion applies both a
  // factor and an offset.
  c->formatDefs[2].factor = Real6(1) / 10;
  c->formatDefs[2].offset = -20;
  c->variableDefs[1].formatIndex = 2;
  std::array<Real6, 1024> page{};
  for (auto _ : state) {
    for (std::size_t i = 0; i < page.size(); ++i)
      page[i] = VariableToPhysical(*c, static_cast<std::uint16_t>(i * 61), 1);
    benchmark::DoNotOptimize(page.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_RawToPhysicalPage);

void BM_ReadTypedPhysicalValue(benchmark::State& state) {
  Real6 r;
  for (auto _ : state) {
    // Both the parse result and the parsed value pass DoNotOptimize, so the parse is not dropped.
    benchmark::DoNotOptimize(ParseDecimalReal("-3276.75", r));
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ReadTypedPhysicalValue);

}  // namespace
