-- Event codes of Vantorix. Each name may be given another number here;
-- a name left out keeps its default.

SleepBegin = 1
SleepEnd = 2
ExceptionSeg = 3
Apnea = 4
Hypopnea = 5
Desaturation = 6
MaxPulse = 7
MinPulse = 8
Snore = 9
OSA = 10
CSA = 11
MSA = 12
ThoraxApnea = 13
AbdomApnea = 14
HRAcc = 15
HRDec = 16
Arrhythmia = 17
S0 = 18
S1 = 19
S2 = 20
MinSpO2 = 21
ArtefactFlow = 22
