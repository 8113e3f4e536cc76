// fsmessages: lists the messages of a game's MESSPNT.TMP / MESS.TMP.
int main() { return 0; }
