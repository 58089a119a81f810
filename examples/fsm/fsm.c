/*
 * fsm.c - serial receiver state machine.
 *
 * Waits for a start bit, shifts in eight data bits (LSB first), checks the
 * stop bit and raises a "byte ready" flag.  One call of rx_step() is one
 * clock cycle; the state register is an enumeration.  The two-stage
 * synchroniser of the serial line and the shift of a data bit are each a
 * fixed-time region.
 */
#include <stdio.h>
#include <stdint.h>

typedef enum rx_state {
  RX_IDLE,
  RX_DATA,
  RX_STOP,
  RX_ERROR = 7
} rx_state_t;

static rx_state_t state = RX_IDLE;
static uint8_t shift_reg;
static int bit_count;
static int line_meta = 1;
static int line_sync = 1;

uint8_t rx_byte;   //synthesis output:8:unsigned
int rx_ready;      //synthesis output:1

void rx_step(int line)
{
  rx_ready = 0;
  //synthesis time begin
  line_sync = line_meta;
  line_meta = line;
  //synthesis time end
  switch (state) {
  case RX_IDLE:
    if (line_sync == 0) { //synthesis label start_bit
      bit_count = 0;
      state = RX_DATA;
    }
    break;
  case RX_DATA:
    //synthesis time begin
    shift_reg = (uint8_t)((shift_reg >> 1) | (line_sync ? 0x80 : 0));
    bit_count++;
    //synthesis time end
    if (bit_count == 8) {
      state = RX_STOP;
    }
    break;
  case RX_STOP:
    if (line_sync != 0) {
      rx_byte = shift_reg;
      rx_ready = 1;
      state = RX_IDLE;
    } else {
      state = RX_ERROR;
    }
    break;
  default:
    if (line_sync != 0) {
      state = RX_IDLE;
    }
    break;
  }
}

/* Test bench: sends 0xA5 framed by a start and a stop bit. */
int main(void)
{
  int frame = (0xA5 << 1) | (1 << 9);
  int i = 0;
  while (i < 11) {
    rx_step(i < 10 ? (frame >> i) & 1 : 1);
    i++;
  }
  printf("ready %d byte %02x\n", rx_ready, rx_byte);
  return 0;
}
