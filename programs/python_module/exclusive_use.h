// One call at a time into an object whose work runs with the interpreter
// released: another Python thread that calls in meanwhile gets an error
// instead of racing the first.
#pragma once

#include <pybind11/pybind11.h>

#include <atomic>

namespace zandova::python {

class UsoExclusivo {
  public:
    class Vez {
      public:
        explicit Vez(UsoExclusivo &uso) : uso_(uso) {
            if (uso_.ocupado_.exchange(true)) {
                throw pybind11::value_error(
                    "this object is in use by another thread: step it from one thread at a time");
            }
        }
        ~Vez() { uso_.ocupado_.store(false); }
        Vez(const Vez &) = delete;
        Vez &operator=(const Vez &) = delete;

      private:
        UsoExclusivo &uso_;
    };

  private:
    std::atomic<bool> ocupado_{false};
};

} // namespace zandova::python
