/*
 * Decodes taken records and passes them on to the receivers. Settings are read for each record at
 * dispatch, so a change also applies to records already queued.
 */
#include "gate/poll_cycle.h"

#include "settings/settings.h"

void HandleRecord(const GateRecord& record, StrikeReceivers& receivers)
{
    StrikeEvent event = DecodeRecord(record, settings.useMiles);
    if (event.kind == StrikeKind::Heartbeat) {
        receivers.ShowHeartbeat(event);
        return;
    }
    // An includeNoise other than 1 keeps noise from both list and log.
    if (event.kind == StrikeKind::Noise && settings.includeNoise != 1) return;
    receivers.AddStrikeRow(event);
    if (settings.logCsv != 0) receivers.AppendCsvLine(event);
}

void HandleTakenRecords(RecordQueue& taken, StrikeReceivers& receivers)
{
    GateRecord record;
    while (taken.Take(record)) HandleRecord(record, receivers);
}

void RunPollCycle(const volatile char* gate, StrikeReceivers& receivers, LookClock& clock)
{
    RecordQueue taken;
    LookAtGate(gate, taken, clock);
    HandleTakenRecords(taken, receivers);
}
