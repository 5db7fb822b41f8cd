#include "vehicles/task.h"

void TaskList::append(Task* task) {
  task->next = nullptr;
  if (count <= 0) {
    first = task;
  } else {
    last->next = task;
  }
  last = task;
  ++count;
}
