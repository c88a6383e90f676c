// A library of resources only: the common dialog tests load it as the
// resource module of their own dialogs.
namespace {
[[maybe_unused]] int unused;
}  // namespace
