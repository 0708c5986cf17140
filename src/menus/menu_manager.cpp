// Placeholder: the real behaviour lands with its owner's branch.
#include "menus/menu_manager.h"

namespace sky {

void MenuManager::Start() {}
void MenuManager::StartGame() {}
void MenuManager::PauseGame() {}
void MenuManager::ResumeGame() {}
void MenuManager::GameOver() {}
void MenuManager::ResetGame() {}
OperationTable MenuManager::Operations() const { return {}; }

}  // namespace sky
