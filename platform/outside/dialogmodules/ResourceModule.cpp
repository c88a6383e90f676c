// A library of resources only: the dialog templates that the maker's
// programs share and the core does not hold, loaded by the host as one of
// the application's resource modules.
namespace {
[[maybe_unused]] int unused;
}  // namespace
