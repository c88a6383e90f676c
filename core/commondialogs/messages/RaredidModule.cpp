// The common dialogs' message module holds resources only.
namespace {
[[maybe_unused]] int unused;
}  // namespace
