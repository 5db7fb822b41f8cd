// korvel-batch --merge FILE...: the rows of row files (a plan's commands'
// outputs, a job array's files) as the rows and summary of one sweep, in
// seed order, with the scenario lines of the files after `provenance`.
//
// Every file is checked before anything is printed (rows that read back,
// one scenario, no file without rows or stopped short, every seed of the
// range once; batch/sweep_options.h), then printed through RowOutput
// (batch/row_output.h). Memory follows the files and their runs of
// consecutive seeds (batch/seed_runs.h), not the rows: a first reading
// checks each file line by line and notes where its runs lie; a second
// reads the runs again in seed order. Standard input and whatever else
// cannot be read twice (a pipe, a device, the file standard output goes
// to) keeps its rows in a scratch file meanwhile (cli/scratch_file.h).
//
// Returns the exit status: 0 merged, 1 an output (or the scratch file)
// could not be written, 2 bad rows, or a file that changed between the two
// readings.
#pragma once

#include <string>

#include "batch/sweep_options.h"

int mergeRowFiles(const SweepOptions& options, const std::string& provenance);
