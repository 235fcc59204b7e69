// Registers every game component type with the scene loader, so that scene data can name them.
namespace app {
void registerGameComponents() {}
}  // namespace app
