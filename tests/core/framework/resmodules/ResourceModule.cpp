// A library of resources only: the framework's tests load it as a resource
// module.
namespace {
[[maybe_unused]] int unused;
}  // namespace
