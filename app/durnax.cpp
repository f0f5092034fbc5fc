#include "app/durnax.h"

namespace durnax {

Durnax::Durnax(Machine& m, std::vector<std::string> args)
    : machine(m), screen(m), arguments(std::move(args)), graphics(m) {}

}  // namespace durnax
